// How the statement splitter scales with a script's size: it splits a script of many short
// statements and a script of one statement of the same size (a bulk INSERT), at half and at full
// size, and prints the time and the peak memory of each split.
//
// Each split runs in a child process of its own, so its peak is not hidden by memory an earlier one
// freed. Peak memory is the process's resident high-water mark during the split less what was
// resident before it, given as a multiple of the text as the splitter receives it (wide characters,
// 4 bytes each): the splitter's own copy of the text and its statements.

#include "velkit/core/vsql.h"

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace
{
constexpr size_t FULL_SIZE = 50'000'000; // characters, one byte each in UTF-8
constexpr size_t STATEMENTS = 500'000;   // in the many-statement script at full size

// One row of width characters with quotes, parentheses, a comment and the delimiter inside a literal.
std::wstring Row(size_t index, size_t width, const wchar_t* end)
{
    wchar_t head[64];
    std::swprintf(head, 64, L"(%zu, 'row %zu; (text) -- not a comment', ", index, index);
    std::wstring row(head);
    row += L"/* note */ 42)";
    row.append(width - row.size() - std::wcslen(end), L'x');
    row += end;
    return row;
}

// size / 100 statements of 100 characters, one per line.
wxString ManyStatements(size_t size)
{
    const std::wstring prefix = L"INSERT INTO t VALUES ";
    std::wstring text;
    text.reserve(size + 200);
    for (size_t i = 0; text.size() + 100 <= size; ++i)
        text += prefix + Row(i, 100 - prefix.size(), L";\n");
    return wxString(text);
}

// One INSERT of size / 100 rows, one per line.
wxString OneStatement(size_t size)
{
    std::wstring text = L"INSERT INTO t VALUES\n";
    text.reserve(size + 200);
    for (size_t i = 0; text.size() + 100 <= size; ++i)
        text += Row(i, 100, L",\n");
    text += L"(0, '', 0);\n";
    return wxString(text);
}

long StatusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
    {
        if (word == field)
        {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
    }
    return -1;
}

// Starts the high-water mark anew at the current resident size (Linux 4.0 and later).
bool ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

struct Figures
{
    double seconds = 0;
    double peakMegabytes = 0;
    double textMegabytes = 0;
    long statements = 0;
};

Figures Split(bool one, size_t size)
{
    const wxString text = one ? OneStatement(size) : ManyStatements(size);
    malloc_trim(0);
    Figures figures;
    figures.textMegabytes = double(text.length() * sizeof(wchar_t)) / 1e6;
    if (!ResetPeak())
        std::fprintf(stderr, "cannot reset the peak memory mark: the figures include building the text\n");
    const long before = StatusKilobytes("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    CVSQL sql;
    sql.SetSQL(text.wc_str());
    figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.peakMegabytes = double(StatusKilobytes("VmHWM:") - before) / 1e3;
    figures.statements = long(sql.GetSize());
    return figures;
}

// Runs one split in a child and hands its figures back through a pipe.
bool SplitInChild(bool one, size_t size, Figures& figures)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0)
    {
        close(pipeEnds[0]);
        const Figures result = Split(one, size);
        const bool written = write(pipeEnds[1], &result, sizeof result) == ssize_t(sizeof result);
        _exit(written ? 0 : 1);
    }
    close(pipeEnds[1]);
    const bool read = child > 0 && ::read(pipeEnds[0], &figures, sizeof figures) == ssize_t(sizeof figures);
    close(pipeEnds[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
} // namespace

int main()
{
    std::printf("statement splitter: %zu MB scripts of %zu statements or of one statement\n",
                FULL_SIZE / 1000000, STATEMENTS);
    std::printf("%-16s %6s %10s %10s %9s %11s %8s\n", "script", "MB", "statements", "seconds", "MB/s",
                "peak MB", "x text");
    Figures full[2];
    double halfSeconds[2] = {};
    for (const size_t size : {FULL_SIZE / 2, FULL_SIZE})
    {
        for (const bool one : {false, true})
        {
            Figures figures;
            if (!SplitInChild(one, size, figures))
            {
                std::fprintf(stderr, "the split of %zu characters failed\n", size);
                return 1;
            }
            std::printf("%-16s %6zu %10ld %10.3f %9.1f %11.1f %8.2f\n",
                        one ? "one statement" : "many statements", size / 1000000, figures.statements,
                        figures.seconds, double(size) / 1e6 / figures.seconds, figures.peakMegabytes,
                        figures.peakMegabytes / figures.textMegabytes);
            if (size == FULL_SIZE)
                full[one] = figures;
            else
                halfSeconds[one] = figures.seconds;
        }
    }
    const double oneToMany = full[1].seconds / full[0].seconds;
    std::printf("one statement / many statements, time: %.2f (target at most 2)\n", oneToMany);
    std::printf("full / half size, time: many %.2f, one %.2f (linear: about 2)\n",
                full[0].seconds / halfSeconds[0], full[1].seconds / halfSeconds[1]);
    std::printf("peak memory of the one statement: %.2f x the text (target under 3)\n",
                full[1].peakMegabytes / full[1].textMegabytes);
    return 0;
}
