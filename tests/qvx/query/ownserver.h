/*
 * Runs a private PostgreSQL cluster by spawning QVX_PG_CLUSTER with an action and a fresh
 * temporary folder. Start must come first: it creates the folder, starts the cluster, reads the
 * connection values from the folder's env file and registers the data source from them. Stop and
 * Resume act on that same folder, and the destructor takes everything down again.
 */
#pragma once
// A PostgreSQL cluster of a test's own, which the test may stop and start again (the test
// command's server must keep running for the other tests), and a user data source naming it.
// QVX_PG_CLUSTER names tools/pg-cluster.

#include "velconn/dsnstore.h"

#include "support/sandbox.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace qvxtest
{
class OwnServer
{
public:
    static constexpr const wchar_t* DSN = L"QvxPgStopped";

    ~OwnServer()
    {
        // Without a folder nothing was started. A folder left by a failed Start is still cleaned
        // up.
        if (m_folder.empty())
            return;
        try
        {
            VELM::ODBC::RemoveDataSource(VELM::ODBC::DsnScope::User, DSN);
        }
        catch (const VELM::ODBC::CInstallerError&)
        {
        }
        // Stopped before its folder is removed. The result is ignored, as the test may have
        // stopped the cluster already.
        Cluster("stop");
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    bool Start()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvx-stopped-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place.
        if (!mkdtemp(pattern.data()))
            return false;
        m_folder = pattern;
        if (!Cluster("start"))
            return false;
        std::ifstream env(m_folder / "env");
        for (std::string line; std::getline(env, line);)
        {
            // "export QVX_PG_PORT=5433" has equals at 18, so the key is the 11 characters from 7
            // on.
            const auto equals = line.find('=');
            if (line.rfind("export ", 0) == 0 && equals != std::string::npos)
                m_env[line.substr(7, equals - 7)] = wxString::FromUTF8(line.substr(equals + 1));
        }
        VELM::ODBC::AddDataSource(VELM::ODBC::DsnScope::User, DSN, qvxtest::POSTGRES_DRIVER,
                                  {{L"Servername", m_env["QVX_PG_HOST"]},
                                   {L"Port", m_env["QVX_PG_PORT"]},
                                   {L"Database", m_env["QVX_PG_DATABASE"]},
                                   {L"SSLmode", L"disable"},
                                   {L"UseDeclareFetch", L"1"}});
        return true;
    }
    // The fast shutdown: every session is ended at once.
    bool Stop() { return Cluster("stop"); }
    bool Resume() { return Cluster("resume"); }
    wxString User() { return m_env["QVX_PG_USER"]; }
    wxString Password() { return m_env["QVX_PG_PASSWORD"]; }

private:
    // Waits for the tool to end; a failed spawn, a signal or a non-zero exit code all give false.
    bool Cluster(const char* action) const
    {
        const std::string folder = m_folder.string();
        char* argv[] = {const_cast<char*>(QVX_PG_CLUSTER), const_cast<char*>(action),
                        const_cast<char*>(folder.c_str()), nullptr};
        pid_t child = 0;
        int status = 0;
        return posix_spawn(&child, QVX_PG_CLUSTER, nullptr, nullptr, argv, environ) == 0 &&
               waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    std::filesystem::path m_folder;
    std::map<std::string, wxString> m_env;
};
} // namespace qvxtest
