// What a long output costs the query window: the whole program (qvx -autostart) on scripts over a
// one-table SQLite file, each step timed by the script itself ($(.RunningTime) written before and
// after it), and two ratios taken in one run:
//   (1) CONNECT right after 100,000 more lines in the output pane (MESSAGE … TYPE L statements, one
//       line each; the pane holds 100,000 to 300,000) against CONNECT with an empty pane, target at
//       most 1.2x;
//   (2) a script of 100,000 statements with its default messages against the same script after
//       EXTENDED INFORMATION OFF, which appends next to nothing, target at most 1.5x.
// Best of a few rounds; the program needs a display (run it under Xvfb).

#include "programrun.h"

#include "platform/odbc.h"
#include "platform/odbctext.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
constexpr int ROUNDS = 3;
// CONNECTs timed with an empty pane, and after more lines, per round.
constexpr int CONNECTS = 3;
constexpr int LINES = 100000;
constexpr double CONNECT_TARGET = 1.2;
constexpr double SCRIPT_TARGET = 1.5;
const std::filesystem::path FOLDER = "/tmp/qvx-outpane-bench." + std::to_string(getpid());
const std::string DATABASE = "/tmp/qvx-outpane-bench.sqlite";
const std::string LOG = bench::ProgramLog(FOLDER);
const std::string TIMES = (FOLDER / "times.txt").string();

void BuildDatabase()
{
    if (std::filesystem::exists(DATABASE))
        return;
    const std::string building = DATABASE + "." + std::to_string(getpid()) + ".part";
    std::filesystem::remove(building);
    {
        platform::OdbcEnvironment environment;
        platform::OdbcConnection connection(environment);
        connection.Connect("Driver=" QVX_SQLITE_ODBC_DRIVER ";Database=" + building + ";");
        for (const char* sql :
             {"CREATE TABLE bench (id INTEGER PRIMARY KEY, name VARCHAR(40))",
              "INSERT INTO bench (name) VALUES ('eins')", "INSERT INTO bench (name) VALUES ('zwei')"})
        {
            platform::OdbcStatement statement(connection);
            std::vector<SQLWCHAR> text = platform::ToSqlText(wxString::FromUTF8(sql));
            platform::Check(SQLExecDirectW(statement.get(), text.data(), SQL_NTS), SQL_HANDLE_STMT,
                            statement.get(), "SQLExecDirect");
        }
        connection.Disconnect();
    }
    std::filesystem::rename(building, DATABASE);
}

// A line of the script that writes the milliseconds since the run began into the times file.
std::string Stamp()
{
    return "WRITE FILE \"" + TIMES + "\" \"$(.RunningTime) \";\n";
}

std::string Repeat(const std::string& line, int count)
{
    std::string text;
    text.reserve(line.size() * std::size_t(count));
    for (int i = 0; i < count; ++i)
        text += line;
    return text;
}

// Runs the whole program on the script's body (framed by batch mode, the times file and the end of
// the program) with the file as its data source "OutpaneBench"; answers the times the body's stamps
// wrote, in seconds.
std::vector<double> RunProgram(const std::string& body)
{
    std::filesystem::remove(TIMES);
    const pid_t child = bench::StartProgram(
        FOLDER, "[OutpaneBench]\nDriver=" QVX_SQLITE_ODBC_DRIVER "\nDatabase=" + DATABASE + "\n",
        "BATCHMODE ON;\nGRIDVIEW OFF;\nOPEN FILE \"" + TIMES + "\";\n" + body + "CLOSE FILE \"" + TIMES +
            "\";\nEXIT SHUTDOWN;\n");
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("qvx failed; see " + LOG);
    std::ifstream file(TIMES);
    std::vector<double> times;
    for (double milliseconds = 0; file >> milliseconds;)
        times.push_back(milliseconds / 1000.0);
    return times;
}

// The time between each pair of stamps: (first, second), (third, fourth), ...
std::vector<double> Spans(const std::vector<double>& stamps, std::size_t pairs)
{
    if (stamps.size() != 2 * pairs)
        throw std::runtime_error("the script wrote no running times; see " + LOG);
    std::vector<double> spans;
    for (std::size_t i = 0; i < pairs; ++i)
        spans.push_back(stamps[2 * i + 1] - stamps[2 * i]);
    return spans;
}

struct Figures
{
    double connectEmpty = 1e30, connectFull = 1e30;
    double scriptDefault = 1e30, scriptQuiet = 1e30;
};

// One round: the CONNECT run, then the statement script with and without its default messages.
void Round(Figures& f)
{
    const std::string connect = "CONNECT USER_DSN OutpaneBench;\n";
    const std::string disconnect = "DISCONNECT USER_DSN OutpaneBench;\n";
    // The first CONNECT loads the driver; then a few timed with an empty pane, and a few each right
    // after 100,000 more lines, as a script's CONNECT follows the lines the script made before it.
    std::string empty, full;
    for (int i = 0; i < CONNECTS; ++i)
    {
        empty += Stamp() + connect + Stamp() + disconnect;
        full +=
            Repeat("MESSAGE \"Ausgabezeile\" TYPE L;\n", LINES) + Stamp() + connect + Stamp() + disconnect;
    }
    const std::vector<double> connects = Spans(
        RunProgram(connect + disconnect + "CONSOLE CLEAR;\n" + empty + "EXTENDED INFORMATION OFF;\n" + full),
        2 * CONNECTS);
    f.connectEmpty =
        std::min(f.connectEmpty, *std::min_element(connects.begin(), connects.begin() + CONNECTS));
    f.connectFull = std::min(f.connectFull, *std::min_element(connects.begin() + CONNECTS, connects.end()));

    const std::string statements = Repeat("SELECT id FROM bench WHERE id = 0;\n", LINES);
    f.scriptDefault =
        std::min(f.scriptDefault, Spans(RunProgram(connect + Stamp() + statements + Stamp()), 1)[0]);
    f.scriptQuiet = std::min(
        f.scriptQuiet,
        Spans(RunProgram(connect + "EXTENDED INFORMATION OFF;\n" + Stamp() + statements + Stamp()), 1)[0]);
}

} // namespace

int main()
{
    if (!std::getenv("DISPLAY"))
    {
        std::printf("output pane benchmark: no display (run under Xvfb)\n");
        return 1;
    }
    try
    {
        BuildDatabase();
        Figures f;
        for (int round = 0; round < ROUNDS; ++round)
            Round(f);
        const double connectRatio = f.connectFull / f.connectEmpty;
        const double scriptRatio = f.scriptDefault / f.scriptQuiet;
        std::printf("output pane benchmark, %d lines, best of %d rounds (%d CONNECTs in each state per "
                    "round; wall clock)\n",
                    LINES, ROUNDS, CONNECTS);
        std::printf(
            "CONNECT right after %d more lines in the pane %.3f s, with an empty pane %.3f s: %.2fx (target "
            "<= %.1fx) %s\n",
            LINES, f.connectFull, f.connectEmpty, connectRatio, CONNECT_TARGET,
            bench::Met(connectRatio <= CONNECT_TARGET));
        std::printf("%d statements with their default messages %.3f s, after EXTENDED INFORMATION OFF "
                    "%.3f s: %.2fx (target <= %.1fx) %s\n",
                    LINES, f.scriptDefault, f.scriptQuiet, scriptRatio, SCRIPT_TARGET,
                    bench::Met(scriptRatio <= SCRIPT_TARGET));
    }
    catch (const std::exception& error)
    {
        std::printf("output pane benchmark failed: %s\n", error.what());
        return 1;
    }
    std::filesystem::remove_all(FOLDER);
    return 0;
}
