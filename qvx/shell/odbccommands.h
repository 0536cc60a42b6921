#pragma once
// The ODBC menu's commands and their update rules: connect and disconnect the active data source,
// the data-source administration (also status pane 4's double-click), the folder of file data
// sources and the schema refresh. UI thread only.

class CMainFrame;

class CODBCCommands
{
public:
    explicit CODBCCommands(CMainFrame& frame);

    // 32866: the login dialog for the active data source; on OK the typed parameters become the
    // saved ones of a not yet connected source, which is then connected with them.
    void Connect();
    void Disconnect();
    // 32827, 106 and 32978: the administrator or the new-source wizard; the list is read again
    // after a change.
    void ManageDataSources();
    void CreateDataSource();
    // 32984: the folder of file data sources chosen and set.
    void ChooseFileDSNFolder();
    // 32947: the active source's schema read again, then every view and pane refilled.
    void Refresh();

private:
    CMainFrame& m_Frame;
};
