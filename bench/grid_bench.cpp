// How much the result grid's store costs on top of a read: one run reads the reader benchmark's
// 1,000,000 x 8 table (benchtable.h; SQLite, then PostgreSQL when a server is named) into a
// counting observer alone, then into the counting
// observer and a result store without a row limit, then with the limit 150, and prints rows per
// second, the ratio to the counting read, and the resident memory the store adds per row against
// the UTF-8 text per row (and what is left once it is released). With a display it also shows the
// whole result in a grid pane and times the first paint and a jump to the last row and back.

#include "benchtable.h"

#include "qvx/query/gridbar.h"
#include "qvx/shell/optionsmanager.h"

#include "velkit/core/vrecordsetreader.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

using namespace bench;

namespace
{
constexpr int REPEATS = 2;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Counts the cells and the bytes their texts take as UTF-8, and notes the highest resident memory
// by the 100,000th row and by the last.
class CountingObserver : public CVRecordsetObserver
{
public:
    int OnRSRNewCellData(CVRecordsetReader*, int, int, const wchar_t* text) override
    {
        ++cells;
        for (; text && *text; ++text)
            utf8Bytes += *text < 0x80 ? 1 : *text < 0x800 ? 2 : *text < 0x10000 ? 3 : 4;
        return 1;
    }
    int OnRSREndRow(CVRecordsetReader*, int row) override
    {
        if ((row + 1) % 10000 == 0)
            peak = std::max(peak, ResidentMegabytes());
        if (row + 1 == ROWS / 10)
            peakEarly = peak;
        return 1;
    }
    long long cells = 0;
    long long utf8Bytes = 0;
    double peak = 0;
    double peakEarly = 0;
};

// Reads the table once into the counting observer and, when given, the store; the seconds taken.
double ReadOnce(platform::OdbcConnection& connection, CVRecordsetObserver* store, CountingObserver& counter)
{
    CVRecordsetReader reader;
    reader.AddObserver(&counter);
    reader.AddObserver(store);
    int rows = 0;
    const auto start = Clock::now();
    if (!reader.Read(&connection, QUERY, rows) || rows != ROWS)
        throw std::runtime_error("the read failed: " + reader.GetLastReport().m_strText.utf8_string());
    return Seconds(start);
}

double Best(const char* name, const std::function<double()>& read, double baseline)
{
    double best = 1e30;
    for (int i = 0; i < REPEATS; ++i)
        best = std::min(best, read());
    std::printf("  %-36s %9.0f rows/s  (%.3f s)", name, ROWS / best, best);
    if (baseline > 0)
        std::printf("  %.2fx the counting read (target at most 1.25)", best / baseline);
    std::printf("\n");
    return best;
}

void MeasureMemory(platform::OdbcConnection& connection)
{
    {
        CountingObserver alone;
        ReadOnce(connection, nullptr, alone);
        std::printf("  peak resident memory of the counting read: %.1f MB by %d rows, %.1f MB by %d rows\n",
                    alone.peakEarly, ROWS / 10, alone.peak, ROWS);
    }
    CountingObserver counter;
    const double before = ResidentMegabytes();
    auto store = std::make_unique<CResultStore>(0);
    ReadOnce(connection, store.get(), counter);
    const double after = ResidentMegabytes();
    const size_t arena = store->GetArenaBytes();
    store.reset();
    const double released = ResidentMegabytes();
    const double growthPerRow = (after - before) * 1024.0 * 1024.0 / ROWS;
    const double textPerRow = double(counter.utf8Bytes) / ROWS;
    std::printf("  resident growth per row: %.1f bytes; UTF-8 text per row: %.1f bytes; ratio %.2f "
                "(target at most 1.5)\n",
                growthPerRow, textPerRow, growthPerRow / textPerRow);
    std::printf("  arena %.1f MB; resident %.1f MB before, %.1f MB with the store, %.1f MB after release\n",
                double(arena) / (1024.0 * 1024.0), before, after, released);
}

// A result in a grid pane on screen: the first paint, a jump to the last row and back. A paint ends
// when the event loop comes back after the grid window's paint event, so the X server's drawing is
// included.
void MeasurePaints(platform::OdbcConnection& connection, const wchar_t* query, const char* name)
{
    COptionsManager options;
    auto* frame = new wxFrame(nullptr, wxID_ANY, L"grid_bench", wxDefaultPosition, wxSize(1200, 800));
    auto* pane = new CGridBar(frame, wxID_ANY, 0, options);
    CVRecordsetReader reader;
    reader.AddObserver(pane);
    int rows = 0;
    if (!reader.Read(&connection, query, rows))
        throw std::runtime_error("the read failed: " + reader.GetLastReport().m_strText.utf8_string());

    CKTGridCtrl& grid = *pane->GetGridCtrl();
    int painted = 0;
    grid.GetGridWindow()->Bind(wxEVT_PAINT,
                               [&](wxPaintEvent& event)
                               {
                                   event.Skip();
                                   wxTheApp->CallAfter([&] { ++painted; });
                               });
    auto paint = [&](const std::function<void()>& move)
    {
        const int before = painted;
        const auto start = Clock::now();
        move();
        grid.Refresh();
        while (painted == before && Seconds(start) < 10)
            wxTheApp->Yield();
        return Seconds(start) * 1000.0;
    };
    frame->Show();
    const double first = paint([] {});
    const double down = paint([&] { grid.MakeCellVisible(grid.GetNumberRows() - 1, 0); });
    const double up = paint([&] { grid.MakeCellVisible(0, 0); });
    std::printf("  %-28s first paint %5.1f ms, jump to the last row %5.1f ms, back %5.1f ms\n", name, first,
                down, up);
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

// The store's cost on top of the counting read, with and without a row limit.
void MeasureReads(platform::OdbcConnection& connection)
{
    CountingObserver counter;
    const double counting = Best(
        "Read into a counting observer", [&] { return ReadOnce(connection, nullptr, counter); }, 0);
    Best(
        "... and a result store, no limit",
        [&]
        {
            CResultStore store(0);
            return ReadOnce(connection, &store, counter);
        },
        counting);
    Best(
        "... and a result store, limit 150",
        [&]
        {
            CResultStore store(150);
            return ReadOnce(connection, &store, counter);
        },
        counting);
}

void MeasureGrid(platform::OdbcConnection& connection)
{
    wxApp::SetInstance(new wxApp);
    int argc = 0;
    if (!wxEntryStart(argc, static_cast<wxChar**>(nullptr)) || !wxTheApp->CallOnInit())
        throw std::runtime_error("wxWidgets could not start");
    std::printf("  grid pane 1200 x 800 (target at most 50 ms each):\n");
    MeasurePaints(connection, QUERY, "all 1,000,000 rows:");
    MeasurePaints(connection, L"SELECT * FROM bench LIMIT 40", "for comparison, 40 rows:");
    wxEntryCleanup();
}

} // namespace

int main()
{
    return RunOnEachBackend(
        "grid benchmark",
        [](Backend backend)
        {
            platform::OdbcEnvironment environment;
            platform::OdbcConnection connection(environment);
            ConnectToTable(backend, environment, connection);
            std::printf("grid benchmark: %d rows x %d columns, %s, best of %d\n", ROWS, COLUMNS,
                        Describe(backend).c_str(), REPEATS);
            MeasureReads(connection);
            MeasureMemory(connection);
            if (std::getenv("DISPLAY"))
                MeasureGrid(connection);
            else
                std::printf("  no display: the grid's paint is not measured (run it under xvfb-run)\n");
        });
}
