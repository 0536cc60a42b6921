// The result grid's store, driven the way the reader drives its observers.

#include "qvx/query/resultstore.h"

#include "support/person.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A null cell text stands for SQL NULL; a row is sent cell by cell in column order.
using Row = std::vector<const wchar_t*>;

// Announces a result set: the column count first, then each column by index. On a store already in
// use this begins a new result set and drops the old rows.
void Shape(CResultStore& store, const std::vector<const wchar_t*>& names)
{
    store.OnRSRColumnCount(nullptr, int(names.size()));
    for (size_t i = 0; i < names.size(); ++i)
    {
        platform::OdbcFieldInfo info;
        info.name = names[i];
        store.OnRSRNewCol(nullptr, int(i), info);
    }
}

// The row number is zero-based and is sent with each cell. A null pointer in cells is passed on as
// SQL NULL.
void SendRow(CResultStore& store, int row, const Row& cells)
{
    store.OnRSRNewRow(nullptr, row, std::to_wstring(row).c_str());
    for (size_t i = 0; i < cells.size(); ++i)
        store.OnRSRNewCellData(nullptr, int(i), row, cells[i]);
    store.OnRSREndRow(nullptr, row);
}

// A cell that was never sent reads as an empty text. The null flag is what tells SQL NULL from a
// cell holding the words "<NULL>".
wxString Cell(const CResultStore& store, int row, int column, bool* null = nullptr)
{
    wxString text;
    bool isNull = false;
    store.GetCell(row, column, text, isNull);
    if (null)
        *null = isNull;
    return isNull ? wxString(L"<NULL>") : text;
}

// Runs out of memory after a number of blocks.
class ScarceStore : public CResultStore
{
public:
    // blocks is the number of allocations that succeed; 0 fails the first one.
    ScarceStore(int rowLimit, int blocks) : CResultStore(rowLimit), m_blocks(blocks) {}

protected:
    std::unique_ptr<char[]> AllocateBlock(size_t size) override
    {
        // With m_blocks at 1 the first call sees 1 and allocates; the next sees 0 and gets null,
        // as do those after it.
        return m_blocks-- > 0 ? CResultStore::AllocateBlock(size) : nullptr;
    }

private:
    int m_blocks;
};
} // namespace

TEST(ResultStore, KeepsNullApartFromEmptyAndLongAndWideTextsWhole)
{
    // A row limit of 0 means no limit.
    CResultStore store(0);
    Shape(store, {L"id", L"text", L""});
    std::wstring longText(100000, L'x');
    longText[0] = L'Ä';
    // A character beyond the 16-bit range at the very end, so a cut text or a split character
    // would show.
    longText[99999] = L'\U0001F600';
    const std::wstring wide = L"a\U0001D11Eb\u00DF\u20AC";
    SendRow(store, 0, {L"1", nullptr, L""});
    SendRow(store, 1, {L"2", longText.c_str(), wide.c_str()});

    EXPECT_EQ(store.GetColumnCount(), 3);
    EXPECT_EQ(store.GetColumnName(0), L"id");
    EXPECT_EQ(store.GetColumnName(2), L"");
    bool null = false;
    EXPECT_EQ(Cell(store, 0, 1, &null), L"<NULL>");
    EXPECT_TRUE(null);
    EXPECT_EQ(Cell(store, 0, 2, &null), L"");
    EXPECT_FALSE(null);
    EXPECT_EQ(Cell(store, 1, 1).ToStdWstring(), longText);
    EXPECT_EQ(Cell(store, 1, 2).ToStdWstring(), wide);
    std::string bytes;
    store.GetCellUtf8(1, 2, bytes, null);
    // The literal is split before the b, which would otherwise be read as a further hex digit of
    // \x9E.
    EXPECT_EQ(bytes, "a\xF0\x9D\x84\x9E"
                     "b\xC3\x9F\xE2\x82\xAC");
}

TEST(ResultStore, RowLimitStoresTheFirstRowsAndCountsThemAll)
{
    struct Case
    {
        int limit;
        int rows;
        int stored;
    };
    // Limit 150 keeps rows 0 to 149 of 200 while the row count still says 200. Zero and negative
    // limits store everything.
    for (const Case& c : {Case{150, 200, 150}, Case{0, 200, 200}, Case{150, 150, 150}, Case{-5, 3, 3}})
    {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << ", rows " << c.rows);
        CResultStore store(c.limit);
        Shape(store, {L"n"});
        // Each text is a temporary that is gone once SendRow returns, yet the cells are read back
        // after the loop, so the store has to keep its own copy.
        for (int row = 0; row < c.rows; ++row)
            SendRow(store, row, {std::to_wstring(row).c_str()});
        EXPECT_EQ(store.GetRowCount(), c.rows);
        EXPECT_EQ(store.GetStoredRowCount(), c.stored);
        EXPECT_EQ(Cell(store, c.stored - 1, 0), std::to_wstring(c.stored - 1));
        // Filled beforehand to show that a failed GetCell empties the text.
        wxString text = L"left";
        bool null = true;
        // The index of the first row not stored, one past the last valid one.
        EXPECT_FALSE(store.GetCell(c.stored, 0, text, null));
        EXPECT_EQ(text, L"");
    }
}

TEST(ResultStore, MissingCellsReadEmptyStrayCellsAreIgnoredAndTheLastOneWins)
{
    CResultStore store(0);
    Shape(store, {L"a", L"b", L"c"});
    store.OnRSRNewRow(nullptr, 0, L"0");
    // Columns may arrive in any order, and a repeated column replaces its earlier text.
    store.OnRSRNewCellData(nullptr, 2, 0, L"third first");
    store.OnRSRNewCellData(nullptr, 0, 0, L"one");
    store.OnRSRNewCellData(nullptr, 0, 0, L"one again");
    store.OnRSRNewCellData(nullptr, 3, 0, L"past the last column");
    store.OnRSRNewCellData(nullptr, -1, 0, L"before the first");
    // Only row 0 is open, so a cell for row 7 is dropped.
    store.OnRSRNewCellData(nullptr, 1, 7, L"another row");
    store.OnRSREndRow(nullptr, 0);
    // Column 1 was still missing when the row ended; a late cell no longer fills it, and it reads
    // as empty rather than NULL.
    store.OnRSRNewCellData(nullptr, 1, 0, L"after the row ended");

    bool null = true;
    EXPECT_EQ(Cell(store, 0, 0), L"one again");
    EXPECT_EQ(Cell(store, 0, 1, &null), L"");
    EXPECT_FALSE(null);
    EXPECT_EQ(Cell(store, 0, 2), L"third first");
    EXPECT_EQ(store.GetStoredRowCount(), 1);
}

TEST(ResultStore, AReadThatFailsInTheMiddleOfARowKeepsWhatCame)
{
    CResultStore store(0);
    Shape(store, {L"a", L"b"});
    SendRow(store, 0, {L"1", L"2"});
    store.OnRSRNewRow(nullptr, 1, L"1");
    store.OnRSRNewCellData(nullptr, 0, 1, L"half");
    // The end arrives without OnRSREndRow for row 1; the store has to finish the open row itself,
    // leaving its missing column empty.
    store.OnRSREnd(nullptr, 0);

    EXPECT_EQ(store.GetRowCount(), 2);
    ASSERT_EQ(store.GetStoredRowCount(), 2);
    EXPECT_EQ(Cell(store, 1, 0), L"half");
    EXPECT_EQ(Cell(store, 1, 1), L"");
}

TEST(ResultStore, ASecondResultSetStartsEmptyAndClearingFreesTheArena)
{
    CResultStore store(0);
    Shape(store, {L"a", L"b"});
    // The two texts have 18 and 14 characters, so 60000 rows hold 1,920,000 characters, meant to
    // need more than one block.
    for (int row = 0; row < 60000; ++row)
        SendRow(store, row, {L"some text of a row", L"and more of it"});
    EXPECT_GT(store.GetArenaBytes(), CResultStore::BLOCK_SIZE);

    // Announcing the new columns is enough to drop the rows and release the arena; no ClearStore
    // is needed in between.
    Shape(store, {L"only"});
    EXPECT_EQ(store.GetColumnCount(), 1);
    EXPECT_EQ(store.GetRowCount(), 0);
    EXPECT_EQ(store.GetStoredRowCount(), 0);
    EXPECT_EQ(store.GetArenaBytes(), 0u);
    SendRow(store, 0, {L"new"});
    EXPECT_EQ(Cell(store, 0, 0), L"new");
    EXPECT_EQ(Cell(store, 0, 1), L"");

    // Unlike a new result set, this leaves no columns either.
    store.ClearStore();
    EXPECT_EQ(store.GetColumnCount(), 0);
    EXPECT_EQ(store.GetArenaBytes(), 0u);
}

TEST(ResultStore, ARowLargerThanABlockGetsABlockOfItsOwn)
{
    CResultStore store(0);
    Shape(store, {L"a"});
    const std::wstring big(CResultStore::BLOCK_SIZE + 10, L'b');
    SendRow(store, 0, {L"small"});
    SendRow(store, 1, {big.c_str()});
    // Storing must go on normally behind the oversized row.
    SendRow(store, 2, {L"after"});
    EXPECT_EQ(Cell(store, 0, 0), L"small");
    EXPECT_EQ(Cell(store, 1, 0).length(), big.length());
    EXPECT_EQ(Cell(store, 2, 0), L"after");
}

TEST(ResultStore, OutOfMemoryShowsOneBoxStopsStoringAndKeepsCounting)
{
    qvxtest::MessageBoxAnswers person({wxOK});
    ScarceStore store(0, 1);
    Shape(store, {L"text"});
    // Two such texts exceed one block, so row 1 needs a second block, which ScarceStore refuses.
    const std::wstring half(CResultStore::BLOCK_SIZE / 2 + 1, L'h');
    for (int row = 0; row < 5; ++row)
        SendRow(store, row, {half.c_str()});

    // Rows 1 to 4 all go unstored, but only the first failure may show a box.
    ASSERT_EQ(person.texts.size(), 1u);
    EXPECT_EQ(person.texts[0], L"Nicht genügend Arbeitsspeicher.");
    EXPECT_EQ(store.GetStoredRowCount(), 1);
    EXPECT_EQ(store.GetRowCount(), 5);
    EXPECT_EQ(Cell(store, 0, 0).length(), half.length());
}
