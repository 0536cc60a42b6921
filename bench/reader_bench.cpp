// How fast a result set reaches the observers: one run reads the same 1,000,000-row table
// three ways — through CVRecordsetReader::Read into a counting observer, through a bare loop that
// fetches every cell as wide text with SQLGetData, and through bound column arrays (the fastest the
// driver allows) — and prints rows per second, the ratios and the reader's resident memory.
//
// The table (benchtable.h) is built once into a file under /tmp and reused; with a PostgreSQL server
// named, the same runs follow on its copy of the table.

#include "benchtable.h"

#include "platform/odbctext.h"
#include "velkit/core/vrecordsetreader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

using namespace bench;

namespace
{
constexpr int REPEATS = 3;

// Does very little per cell, so that the time taken is nearly all the reader's, and samples the
// resident memory once, a tenth of the way through.
class CountingObserver : public CVRecordsetObserver
{
public:
    int OnRSRNewCellData(CVRecordsetReader*, int, int, const wchar_t* text) override
    {
        ++cells;
        // Adds 1 for a text that is not empty, whatever its length: "abc" adds 1, an empty or null
        // text adds 0.
        if (text)
            characters += text[0] ? 1 : 0;
        return 1;
    }
    int OnRSREndRow(CVRecordsetReader*, int row) override
    {
        // Rows are numbered from 0, so with 1,000,000 rows this holds once, at row 99,999.
        if (row + 1 == ROWS / 10)
            residentEarly = ResidentMegabytes();
        return 1;
    }
    long long cells = 0;
    long long characters = 0;
    double residentEarly = 0;
};

// Uses a new reader and observer for each run, so no counts carry over. The two memory figures are
// overwritten each time, which leaves those of the last run, and the row count goes back for Best
// to check.
long long ThroughReader(platform::OdbcConnection& connection, double& residentEarly, double& residentLate)
{
    CVRecordsetReader reader;
    CountingObserver observer;
    reader.AddObserver(&observer);
    int rows = 0;
    if (!reader.Read(&connection, QUERY, rows))
        throw std::runtime_error(reader.GetLastReport().m_strText.utf8_string());
    residentEarly = observer.residentEarly;
    // Taken while the reader still exists, so whatever it holds after the read is included.
    residentLate = ResidentMegabytes();
    return rows;
}

// The baseline for the reader: the same query with each cell fetched as wide text, but with no
// observers to call.
long long BareTextLoop(platform::OdbcConnection& connection)
{
    platform::OdbcStatement statement(connection);
    const SQLHSTMT handle = statement.get();
    std::vector<SQLWCHAR> query = platform::ToSqlText(QUERY);
    platform::Check(SQLExecDirectW(handle, query.data(), SQL_NTS), SQL_HANDLE_STMT, handle, "SQLExecDirect");
    SQLWCHAR buffer[512];
    long long rows = 0, cells = 0;
    for (;;)
    {
        const SQLRETURN rc = SQLFetch(handle);
        // The end of the rows is tested before Check, since it is the normal way out of the loop
        // and not an error.
        if (rc == SQL_NO_DATA)
            break;
        platform::Check(rc, SQL_HANDLE_STMT, handle, "SQLFetch");
        for (SQLUSMALLINT column = 1; column <= COLUMNS; ++column)
        {
            SQLLEN indicator = 0;
            // The buffer length is given in bytes, not characters: 1024 where an SQLWCHAR takes
            // two bytes.
            platform::Check(SQLGetData(handle, column, SQL_C_WCHAR, buffer, sizeof buffer, &indicator),
                            SQL_HANDLE_STMT, handle, "SQLGetData");
            cells += indicator != SQL_NULL_DATA;
        }
        ++rows;
    }
    // The result depends on the cell count, so a result set holding nothing but NULLs answers 0
    // and Best rejects the run.
    return cells > 0 ? rows : 0;
}

// Lets the driver write up to 1024 rows per fetch straight into one array per column, with no call
// per cell. The arrays, indicators and row counter have to stay in place until the last fetch, as
// the driver keeps their addresses.
long long BoundArrays(platform::OdbcConnection& connection)
{
    constexpr SQLULEN BATCH = 1024;
    constexpr SQLLEN TEXT_BYTES = 32;
    platform::OdbcStatement statement(connection);
    const SQLHSTMT handle = statement.get();
    SQLULEN fetched = 0;
    // This attribute is a number passed in the pointer argument itself, while the next one is a
    // real address that the driver fills at each fetch.
    SQLSetStmtAttr(handle, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(BATCH), 0);
    SQLSetStmtAttr(handle, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);

    // The array counts match the kinds below: three integer, two double and three text columns. A
    // change to the kinds needs a change here too.
    std::vector<SQLBIGINT> integers[3];
    std::vector<double> doubles[2];
    std::vector<char> texts[3];
    std::vector<SQLLEN> indicators[COLUMNS];
    for (auto& column : indicators)
        column.resize(BATCH);
    const SQLSMALLINT kinds[COLUMNS] = {SQL_C_SBIGINT, SQL_C_SBIGINT, SQL_C_DOUBLE, SQL_C_DOUBLE,
                                        SQL_C_CHAR,    SQL_C_CHAR,    SQL_C_CHAR,   SQL_C_SBIGINT};
    // Each counter hands out the next unused array of its type, so the last column, the third
    // integer one, gets integers[2].
    int nextInteger = 0, nextDouble = 0, nextText = 0;
    for (SQLUSMALLINT column = 0; column < COLUMNS; ++column)
    {
        SQLPOINTER target = nullptr;
        SQLLEN width = 0;
        switch (kinds[column])
        {
        case SQL_C_SBIGINT:
            integers[nextInteger].resize(BATCH);
            target = integers[nextInteger++].data();
            width = sizeof(SQLBIGINT);
            break;
        case SQL_C_DOUBLE:
            doubles[nextDouble].resize(BATCH);
            target = doubles[nextDouble++].data();
            width = sizeof(double);
            break;
        default:
            // Sized before its address is taken and not resized afterwards, since a reallocation
            // would leave the driver with a stale pointer.
            texts[nextText].resize(BATCH * TEXT_BYTES);
            target = texts[nextText++].data();
            // For text the width is also the distance between rows: row 5, counted from 0, starts
            // at byte 160. A value has 31 bytes and its terminator.
            width = TEXT_BYTES;
        }
        platform::Check(SQLBindCol(handle, SQLUSMALLINT(column + 1), kinds[column], target, width,
                                   indicators[column].data()),
                        SQL_HANDLE_STMT, handle, "SQLBindCol");
    }
    std::vector<SQLWCHAR> query = platform::ToSqlText(QUERY);
    platform::Check(SQLExecDirectW(handle, query.data(), SQL_NTS), SQL_HANDLE_STMT, handle, "SQLExecDirect");
    long long rows = 0;
    for (;;)
    {
        const SQLRETURN rc = SQLFetch(handle);
        if (rc == SQL_NO_DATA)
            break;
        platform::Check(rc, SQL_HANDLE_STMT, handle, "SQLFetch");
        // The last fetch is usually short: 1,000,000 rows make 976 full batches and one of 576, so
        // the driver's count is added and not the batch size.
        rows += SQLLEN(fetched);
    }
    return rows;
}

// The best of a few runs, in seconds.
double Best(const char* name, const std::function<long long()>& read)
{
    double best = 1e30;
    for (int i = 0; i < REPEATS; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        const long long rows = read();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // A run that read too few or too many rows would give a meaningless speed, so it ends the
        // benchmark instead of counting.
        if (rows != ROWS)
            throw std::runtime_error(std::string(name) + " read " + std::to_string(rows) + " rows");
        // The minimum is kept because other load on the machine can only make a run slower.
        best = std::min(best, seconds);
    }
    std::printf("  %-30s %10.0f rows/s  (%.3f s)\n", name, ROWS / best, best);
    return best;
}
} // namespace

int main()
{
    return RunOnEachBackend(
        "reader benchmark",
        [](Backend backend)
        {
            // The environment is declared first so that it outlives the connection made from it.
            platform::OdbcEnvironment environment;
            platform::OdbcConnection connection(environment);
            ConnectToTable(backend, environment, connection);

            std::printf("reader benchmark: %d rows x %d columns, %s, best of %d\n", ROWS, COLUMNS,
                        Describe(backend).c_str(), REPEATS);
            double residentEarly = 0, residentLate = 0;
            const double reader = Best("CVRecordsetReader::Read", [&]
                                       { return ThroughReader(connection, residentEarly, residentLate); });
            const double bare = Best("bare SQLGetData text loop", [&] { return BareTextLoop(connection); });
            const double bound = Best("bound column arrays", [&] { return BoundArrays(connection); });
            // Both figures are times, so above 1 the reader is slower: 1.2 s against 1.0 s prints
            // 1.20, within the target. The ratio is only printed and does not stop the run.
            std::printf("  Read / bare loop time:      %.2f (target at most 1.25)\n", reader / bare);
            std::printf("  Read / bound arrays time:   %.2f\n", reader / bound);
            std::printf("  resident memory during Read: %.1f MB after %d rows, %.1f MB after %d rows\n",
                        residentEarly, ROWS / 10, residentLate, ROWS);
        });
}
