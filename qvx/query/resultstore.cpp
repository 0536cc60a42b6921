/*
 * Collects the cells a reader delivers and packs each finished row into one contiguous run of
 * bytes. A new row opens the pending buffers, cell data is converted to UTF-8 into them in order
 * of arrival, and FlushRow hands them to StoreRow, which writes the cells in column order.
 * FlushRow is called at the row's end, at the next row's start and at the end of the read, so a
 * row is stored whichever comes first. Reading back looks up the row's position and walks its
 * cells. The column count must arrive before the rows, since it sizes the pending cells.
 */
#include "resultstore.h"

#include "platform/messagebox.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <new>

namespace
{
// A cell's head: its length shifted left by one, the NULL mark in the lowest bit, 7 bits a byte.
size_t HeadSize(std::uint64_t value)
{
    // Must agree with WriteHead byte for byte, because StoreRow reserves the sum of these sizes
    // before it writes. A text of 63 bytes has the value 126 and takes one byte; 64 bytes give 128
    // and take two.
    size_t size = 1;
    while (value >= 0x80)
    {
        value >>= 7;
        ++size;
    }
    return size;
}

char* WriteHead(char* out, std::uint64_t value)
{
    // Lowest 7 bits first, the high bit meaning that more follow. A text of 100 bytes has the
    // value 200 and becomes 0xC8, 0x01.
    while (value >= 0x80)
    {
        *out++ = char(0x80 | (value & 0x7F));
        value >>= 7;
    }
    *out++ = char(value);
    return out;
}

const char* ReadHead(const char* in, std::uint64_t& value)
{
    value = 0;
    // The end is found only by a byte below 0x80, so `in` must point at a head that WriteHead
    // made. 0xC8, 0x01 gives 72 + (1 << 7) = 200.
    for (int shift = 0;; shift += 7)
    {
        const auto byte = static_cast<unsigned char>(*in++);
        value |= std::uint64_t(byte & 0x7F) << shift;
        if (byte < 0x80)
            return in;
    }
}
} // namespace

CResultStore::CResultStore(int rowLimit) : m_nRowLimit(rowLimit > 0 ? rowLimit : 0) {}

CResultStore::~CResultStore() = default;

std::unique_ptr<char[]> CResultStore::AllocateBlock(size_t size)
{
    // Null instead of an exception, and the bytes are left unfilled.
    return std::unique_ptr<char[]>(new (std::nothrow) char[size]);
}

void CResultStore::ClearStore()
{
    m_nRowCount = 0;
    m_columnNames.clear();
    // clear() alone would keep the capacity, and a large result would go on holding its memory.
    m_columnNames.shrink_to_fit();
    m_blocks.clear();
    m_blocks.shrink_to_fit();
    m_nArenaBytes = 0;
    m_positions.clear();
    m_positions.shrink_to_fit();
    m_nStoredRows = 0;
    m_nPendingRow = -1;
    m_pendingCells.clear();
    m_pending.reset();
    m_nPendingSize = m_nPendingCapacity = 0;
    m_bStoring = true;
}

void CResultStore::OutOfMemory()
{
    // Only the first failure of a result set shows the box; ClearStore switches storing on again.
    if (!m_bStoring)
        return;
    m_bStoring = false;
    // Closes the unfinished row: its remaining cells are ignored and FlushRow finds nothing to
    // write.
    m_nPendingRow = -1;
    platform::ShowMessageBox(L"Nicht genügend Arbeitsspeicher.", wxOK | wxICON_ERROR);
}

int CResultStore::OnRSRBegin(CVRecordsetReader*, platform::OdbcConnection*)
{
    ClearStore();
    return 1;
}

int CResultStore::OnRSREnd(CVRecordsetReader*, int)
{
    // A read that failed in the middle of a row keeps the cells that came.
    FlushRow();
    return 1;
}

// The SQL window attaches its grid after the reader's begin step, so the shape is where a result
// set starts: a second one in the same store starts from nothing.
int CResultStore::OnRSRColumnCount(CVRecordsetReader*, int count)
{
    ClearStore();
    try
    {
        m_columnNames.resize(size_t(count > 0 ? count : 0));
        // If this fails after the names were sized, the two vectors differ in length. That does no
        // harm: storing is then off, no row opens, and no pending cell is indexed.
        m_pendingCells.resize(m_columnNames.size());
    }
    catch (const std::bad_alloc&)
    {
        OutOfMemory();
    }
    return 1;
}

int CResultStore::OnRSRNewCol(CVRecordsetReader*, int column, const platform::OdbcFieldInfo& info)
{
    if (column >= 0 && column < GetColumnCount())
        m_columnNames[size_t(column)] = info.name;
    return 1;
}

int CResultStore::OnRSRNewRow(CVRecordsetReader*, int row, const wchar_t*)
{
    // Closes a row whose end was never announced.
    FlushRow();
    ++m_nRowCount;
    // With a limit of 2 the third row raises the count to 3 but opens no pending row, so its cells
    // cost nothing.
    if (!m_bStoring || (m_nRowLimit > 0 && m_nStoredRows >= size_t(m_nRowLimit)))
        return 1;
    m_nPendingRow = row;
    m_nPendingSize = 0;
    // Clearing the mark is enough, as the other members are read only for cells that are set.
    for (PendingCell& cell : m_pendingCells)
        cell.set = false;
    return 1;
}

int CResultStore::OnRSREndRow(CVRecordsetReader*, int)
{
    FlushRow();
    return 1;
}

int CResultStore::OnRSRNewCellData(CVRecordsetReader*, int column, int row, const wchar_t* text)
{
    if (m_nPendingRow < 0 || row != m_nPendingRow || column < 0 || column >= GetColumnCount())
        return 1;
    PendingCell& cell = m_pendingCells[size_t(column)];
    cell.set = true;
    cell.null = text == nullptr;
    // A column sent twice gets a new place behind the first text. The older bytes stay in the
    // buffer, but StoreRow copies only what the last offset and length name.
    cell.offset = m_nPendingSize;
    if (text && !AppendPending(text))
    {
        OutOfMemory();
        return 1;
    }
    cell.length = m_nPendingSize - cell.offset;
    return 1;
}

// A code point that UTF-8 cannot carry (a lone surrogate, a value past U+10FFFF) becomes U+FFFD.
bool CResultStore::AppendPending(const wchar_t* text)
{
    const size_t length = std::wcslen(text);
    // Four bytes is the most UTF-8 needs for one code point, so the loop below can write without
    // checking for room.
    const size_t needed = m_nPendingSize + 4 * length;
    if (needed > m_nPendingCapacity)
    {
        // Doubling keeps repeated copying rare. Ten ASCII characters in an empty buffer ask for 40
        // bytes and use 10; ten more need 50, and the buffer grows to 80.
        const size_t capacity = std::max(needed, 2 * m_nPendingCapacity);
        std::unique_ptr<char[]> grown(new (std::nothrow) char[capacity]);
        if (!grown)
            return false;
        if (m_nPendingSize)
            std::memcpy(grown.get(), m_pending.get(), m_nPendingSize);
        m_pending = std::move(grown);
        m_nPendingCapacity = capacity;
    }
    char* out = m_pending.get() + m_nPendingSize;
    for (size_t i = 0; i < length; ++i)
    {
        auto code = static_cast<std::uint32_t>(text[i]);
        if (code < 0x80)
        {
            *out++ = char(code);
            continue;
        }
        if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            code = 0xFFFD;
        // Each branch writes all but the last byte, which the line after them adds for every
        // length. U+00E4 becomes C3 A4, U+20AC becomes E2 82 AC.
        if (code < 0x800)
        {
            *out++ = char(0xC0 | (code >> 6));
        }
        else if (code < 0x10000)
        {
            *out++ = char(0xE0 | (code >> 12));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
        }
        else
        {
            *out++ = char(0xF0 | (code >> 18));
            *out++ = char(0x80 | ((code >> 12) & 0x3F));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
        }
        *out++ = char(0x80 | (code & 0x3F));
    }
    m_nPendingSize = size_t(out - m_pending.get());
    return true;
}

void CResultStore::FlushRow()
{
    if (m_nPendingRow < 0)
        return;
    // Reset before storing, so that the calls from several callbacks write a row once.
    m_nPendingRow = -1;
    if (!StoreRow())
        OutOfMemory();
}

bool CResultStore::StoreRow()
{
    // The size is summed first because the whole row must lie in one block.
    size_t size = 0;
    for (const PendingCell& cell : m_pendingCells)
    {
        const size_t length = cell.set ? cell.length : 0;
        size += HeadSize(std::uint64_t(length) << 1) + length;
    }
    std::uint64_t position = 0;
    char* out = Reserve(size, position);
    if (!out)
        return false;
    for (const PendingCell& cell : m_pendingCells)
    {
        const size_t length = cell.set ? cell.length : 0;
        // NULL gives the head 1, an empty or unsent cell 0, and "abc" 6.
        out = WriteHead(out, std::uint64_t(length) << 1 | (cell.set && cell.null ? 1 : 0));
        if (length)
            std::memcpy(out, m_pending.get() + cell.offset, length);
        out += length;
    }
    // Reserve has made sure that the chunk exists. Row 65536 goes to chunk 1, slot 0.
    m_positions[m_nStoredRows / POSITION_CHUNK][m_nStoredRows % POSITION_CHUNK] = position;
    ++m_nStoredRows;
    return true;
}

char* CResultStore::Reserve(size_t size, std::uint64_t& position)
{
    try
    {
        if (m_nStoredRows % POSITION_CHUNK == 0 && m_nStoredRows / POSITION_CHUNK == m_positions.size())
        {
            auto chunk = std::unique_ptr<std::uint64_t[]>(new (std::nothrow) std::uint64_t[POSITION_CHUNK]);
            if (!chunk)
                return nullptr;
            m_positions.push_back(std::move(chunk));
        }
        // Only the last block is ever filled; what is left in it when a row does not fit stays
        // unused.
        if (m_blocks.empty() || m_blocks.back().size - m_blocks.back().used < size)
        {
            Block block;
            block.size = size > BLOCK_SIZE ? size : BLOCK_SIZE;
            block.bytes = AllocateBlock(block.size);
            if (!block.bytes)
                return nullptr;
            // Growing this vector moves the Block records, not the bytes they own.
            m_blocks.push_back(std::move(block));
            m_nArenaBytes += m_blocks.back().size;
        }
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    Block& block = m_blocks.back();
    // The offset fits the lower 32 bits: rows in ordinary blocks start within 1 MiB, and a row too
    // large for one starts its own block at 0.
    position = std::uint64_t(m_blocks.size() - 1) << 32 | block.used;
    char* out = block.bytes.get() + block.used;
    block.used += size;
    return out;
}

const char* CResultStore::FindCell(int row, int column, size_t& length, bool& null) const
{
    length = 0;
    null = false;
    if (row < 0 || size_t(row) >= m_nStoredRows || column < 0 || column >= GetColumnCount())
        return nullptr;
    const std::uint64_t position = m_positions[size_t(row) / POSITION_CHUNK][size_t(row) % POSITION_CHUNK];
    const char* cell = m_blocks[size_t(position >> 32)].bytes.get() + (position & 0xFFFFFFFF);
    std::uint64_t head = 0;
    // Cells carry no index, so those before the wanted one are skipped by their lengths; a column
    // far to the right costs more steps.
    for (int i = 0;; ++i)
    {
        cell = ReadHead(cell, head);
        if (i == column)
            break;
        cell += head >> 1;
    }
    length = size_t(head >> 1);
    null = (head & 1) != 0;
    // Points into the arena without a terminating zero and is valid until ClearStore. An empty or
    // NULL cell also gives a non-null pointer, which tells it from a cell outside the store.
    return cell;
}

bool CResultStore::GetCellUtf8(int row, int column, std::string& out, bool& null) const
{
    size_t length = 0;
    const char* bytes = FindCell(row, column, length, null);
    out.assign(bytes ? bytes : "", length);
    return bytes != nullptr;
}

bool CResultStore::GetCell(int row, int column, wxString& text, bool& null) const
{
    size_t length = 0;
    const char* bytes = FindCell(row, column, length, null);
    text = bytes ? wxString::FromUTF8(bytes, length) : wxString();
    return bytes != nullptr;
}

bool CResultStore::IsNull(int row, int column) const
{
    size_t length = 0;
    bool null = false;
    FindCell(row, column, length, null);
    // FindCell sets this to false first, so a cell outside the store counts as not NULL.
    return null;
}
