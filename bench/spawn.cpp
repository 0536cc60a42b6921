// qvx_bench_spawn REPORT PROGRAM [ARGUMENTS...]: runs the program with this process's input, output
// and environment, and writes its exit status, peak resident memory (KB) and processor seconds
// (user, system) to REPORT. Exits with the program's exit code.
//
// A process inherits the peak resident memory of the one that starts it (the copied address space
// counts until the program replaces it), so a benchmark grown to hundreds of megabytes cannot read a
// child's own peak from wait4. This small process starts the child instead and reads it.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace
{
pid_t g_child = 0;

// The benchmark ends this process when the program hangs; the program goes with it.
void EndChild(int)
{
    if (g_child > 0)
        kill(g_child, SIGKILL);
    _exit(128 + SIGTERM);
}

double Seconds(const timeval& time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: qvx_bench_spawn REPORT PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    signal(SIGTERM, EndChild);
    g_child = fork();
    if (g_child < 0)
        return 2;
    if (g_child == 0)
    {
        execv(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(g_child, &status, 0, &usage) != g_child)
        return 2;
    std::FILE* report = std::fopen(argv[1], "w");
    if (!report)
        return 2;
    std::fprintf(report, "%d %ld %.6f %.6f\n", status, usage.ru_maxrss, Seconds(usage.ru_utime),
                 Seconds(usage.ru_stime));
    std::fclose(report);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
