#pragma once
// The one registry of ODBC connections: owns every open CVDatabase and every saved
// CVConnectionInfo, both keyed by MakeKey of the data source's display text. It connects,
// disconnects, looks up by data source and reads and writes the section "connections" of the
// configuration file. Its report carries the messages of connect and disconnect, with the data
// source's display text as source. The application holds the one instance. UI thread only.

#include "vconnectioninfo.h"
#include "vdatabase.h"

#include "velkit/core/vobject.h"

#include <map>
#include <memory>

class CVConnections : public CVObject
{
public:
    CVConnections();
    // Disconnects every open database as Disconnect does (with its reports).
    ~CVConnections() override;
    CVConnections(const CVConnections&) = delete;
    CVConnections& operator=(const CVConnections&) = delete;

    // Opens the data source through the login dialog and the connect worker; TRUE when its database
    // is registered and open afterwards. Built with the application's connect.
    bool Connect(CVDSN& dsn, bool noLoginDialog);
    // Closes, unregisters and deletes the data source's database and reports the outcome (to the
    // main window too); FALSE, with no report, when none was registered. Observers are told by the
    // caller.
    bool Disconnect(CVDSN& dsn);

    // The registered database, or null (also for an invalid data source).
    CVDatabase* FindDatabase(const CVDSN& dsn) const;
    bool IsConnected(const CVDSN& dsn) const;
    // The number of connected data sources (the main window's status bar shows it).
    int GetOpenCount() const;
    CVConnectionInfo* FindConnectionInfo(const CVDSN& dsn) const;
    // Creates or overwrites the saved info of the info's data source; nothing for an invalid one.
    void SetConnectionInfo(const CVConnectionInfo& info);
    // With both a registered database and a saved info: the database's facts into the info.
    void UpdateConnectionInfo(const CVDSN& dsn);

    // The display text upper-cased (ASCII letters only).
    static CString MakeKey(const wxString& displayText);

    // Read and rewrite the section "connections" of the configuration file (null: the program's
    // "$(.ConfigDir)/qvx.config"). A file that cannot be opened leaves the infos, or the file, as
    // they were. Saved in key order; for a data source named twice the later element wins.
    void LoadConnectionInfos(const wchar_t* configPath = nullptr);
    void SaveConnectionInfos(const wchar_t* configPath = nullptr);

private:
    static CString KeyOf(const CVDSN& dsn) { return MakeKey(dsn.GetAsString()); }

    std::map<CString, std::unique_ptr<CVDatabase>> m_Databases;
    std::map<CString, std::unique_ptr<CVConnectionInfo>> m_ConnectionInfos;
};
