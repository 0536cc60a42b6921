#pragma once
// The whole program for the benchmarks that drive it: qvx -autostart on a script, in a folder of the
// benchmark's own.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace bench
{
// Writes the ODBC ini text (readable by the owner alone, as it may hold a password) and the script
// into the folder and starts qvx on the script with HOME, XDG folders and ODBC ini of its own, its
// output and errors in the folder's qvx.log; answers the child. Throws when it cannot start.
pid_t StartProgram(const std::filesystem::path& folder, const std::string& odbcIni,
                   const std::string& script);

// The program's log of StartProgram in the folder.
std::string ProgramLog(const std::filesystem::path& folder);

// How a benchmark says whether a target was met.
const char* Met(bool met);
} // namespace bench
