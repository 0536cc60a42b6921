/*
 * Starts the program as a child process in a folder prepared for it, so that its home, ODBC
 * settings and log come from there and not from the user's session. StartProgram returns without
 * waiting, so the caller has to reap the child and read its exit status.
 */
#include "programrun.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace bench
{
pid_t StartProgram(const std::filesystem::path& folder, const std::string& odbcIni, const std::string& script)
{
    const std::filesystem::path home = folder / "home";
    std::filesystem::create_directories(home);
    const std::string ini = (folder / "odbc.ini").string();
    std::ofstream{ini}.close(); // empty first, so a password is never in a readable file
    std::filesystem::permissions(ini,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Reopening truncates the file but keeps its permissions.
    std::ofstream(ini) << odbcIni;
    const std::string scriptFile = (folder / "script.qsl").string();
    std::ofstream(scriptFile) << script;
    const std::string log = ProgramLog(folder);

    std::fflush(stdout); // else the child's freopen writes our buffered lines once more
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("no fork");
    if (child == 0)
    {
        setenv("HOME", home.c_str(), 1);
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            unsetenv(name);
        setenv("ODBCINI", ini.c_str(), 1);
        setenv("GDK_BACKEND", "x11", 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        // Descriptor 2 becomes a copy of the log's, so both streams share one file position and do
        // not overwrite each other.
        if (!freopen(log.c_str(), "w", stdout) || dup2(fileno(stdout), 2) < 0)
            _exit(126);
        execl(QVX_PROGRAM_FILE, QVX_PROGRAM_FILE, "-autostart", "-cd", folder.c_str(), scriptFile.c_str(),
              nullptr);
        // Reached only when execl fails; _exit skips the exit handlers and stream buffers
        // inherited from the parent.
        _exit(127);
    }
    return child;
}

std::string ProgramLog(const std::filesystem::path& folder)
{
    return (folder / "qvx.log").string();
}

const char* Met(bool met)
{
    return met ? "met" : "NOT met";
}
} // namespace bench
