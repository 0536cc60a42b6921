#pragma once
// The rows of one result set as the result grid keeps them, without any window: the observer half
// of the grid pane. Cell texts are kept as UTF-8 in an arena of 1 MiB blocks (a row larger than a
// block gets a block of its own); blocks are never moved, so a row's 64-bit position stays valid
// until the arena is freed. A row is a run of cells, each a variable-length length with a NULL mark
// followed by its bytes. Reading a row costs no allocation per cell: the cells of the current row
// are gathered in reused buffers and written out when the row ends.
//
// Cells of the current row arrive in any order (the last one for a column wins); a cell never sent
// reads as empty, not NULL; indexes outside the shape and cells of other rows are ignored. With a
// row limit, rows beyond it are counted but not stored. When memory runs out while shaping or
// storing, the box "Nicht genügend Arbeitsspeicher." is shown once and storing stops; counting goes
// on. UI thread only.

#include "velkit/core/vrecordsetobserver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CResultStore : public CVRecordsetObserver
{
public:
    static constexpr size_t BLOCK_SIZE = 1 << 20;

    // rowLimit: the most rows stored; 0 stores every row.
    explicit CResultStore(int rowLimit);
    ~CResultStore() override;

    int GetRowLimit() const { return m_nRowLimit; }
    // Rows read in the current result set, those beyond the limit included.
    int GetRowCount() const { return m_nRowCount; }
    // Rows stored (and shown).
    int GetStoredRowCount() const { return int(m_nStoredRows); }
    int GetColumnCount() const { return int(m_columnNames.size()); }
    const CString& GetColumnName(int column) const { return m_columnNames[size_t(column)]; }

    // A stored cell: false (and an empty text) outside the stored rows and columns. null tells
    // whether it holds SQL NULL.
    bool GetCell(int row, int column, wxString& text, bool& null) const;
    bool IsNull(int row, int column) const;
    // The cell's bytes without decoding them: UTF-8 into out (replacing its content).
    bool GetCellUtf8(int row, int column, std::string& out, bool& null) const;

    // Forgets the result set: shape, rows and counts; the arena is freed.
    void ClearStore();
    // Bytes the arena holds (blocks allocated).
    size_t GetArenaBytes() const { return m_nArenaBytes; }

    int OnRSRBegin(CVRecordsetReader* reader, platform::OdbcConnection* database) override;
    int OnRSREnd(CVRecordsetReader* reader, int result) override;
    int OnRSRColumnCount(CVRecordsetReader* reader, int count) override;
    int OnRSRNewCol(CVRecordsetReader* reader, int column, const platform::OdbcFieldInfo& info) override;
    int OnRSRNewRow(CVRecordsetReader* reader, int row, const wchar_t* rowText) override;
    int OnRSREndRow(CVRecordsetReader* reader, int row) override;
    int OnRSRNewCellData(CVRecordsetReader* reader, int column, int row, const wchar_t* text) override;

protected:
    // A new arena block; null when there is no memory. Tests replace it to run out of memory.
    virtual std::unique_ptr<char[]> AllocateBlock(size_t size);

private:
    struct PendingCell
    {
        size_t offset = 0; // in m_pending
        size_t length = 0;
        bool set = false;
        bool null = false;
    };
    struct Block
    {
        std::unique_ptr<char[]> bytes;
        size_t size = 0;
        size_t used = 0;
    };
    static constexpr size_t POSITION_CHUNK = 1 << 16;

    void FlushRow();
    // Appends the text as UTF-8 to the row's bytes; false without memory.
    bool AppendPending(const wchar_t* text);
    bool StoreRow();
    void OutOfMemory();
    // Room for `size` bytes of one row: the block and the offset in it; null without memory.
    char* Reserve(size_t size, std::uint64_t& position);
    const char* FindCell(int row, int column, size_t& length, bool& null) const;

    int m_nRowLimit;
    int m_nRowCount = 0;
    std::vector<CString> m_columnNames;

    std::vector<Block> m_blocks;
    size_t m_nArenaBytes = 0;
    // Row positions ((block << 32) | offset) in fixed chunks, so the index never moves or doubles.
    std::vector<std::unique_ptr<std::uint64_t[]>> m_positions;
    size_t m_nStoredRows = 0;

    // The current row: its number (-1 when none is open) and its cells, gathered in m_pending.
    int m_nPendingRow = -1;
    std::vector<PendingCell> m_pendingCells;
    // The row's bytes: a buffer that only grows (without filling) while the result set lasts.
    std::unique_ptr<char[]> m_pending;
    size_t m_nPendingSize = 0;
    size_t m_nPendingCapacity = 0;
    bool m_bStoring = true;
};
