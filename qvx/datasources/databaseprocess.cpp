#include "databaseprocess.h"

#include "vdatabase.h"

CVDatabaseProcess::CVDatabaseProcess(CVDatabase* database, const CVConnectionInfo& info, DWORD options)
    : m_pDatabase(database), m_ConnectionInfo(info), m_dwOptions(options)
{
}

CVDatabaseProcess::~CVDatabaseProcess()
{
    // The thread uses this object's members; it must end before they go.
    Join();
}

void CVDatabaseProcess::Execute()
{
    m_strMessage.clear();
    int code = 0;
    try
    {
        m_pDatabase->SetSchemaFromConnectionInfo(m_ConnectionInfo);
        // The registry judges the connection handle afterwards, not this result.
        if (m_pDatabase->OpenEx(m_ConnectionInfo.GetConnectString(), m_dwOptions))
            // The query windows' keyword lists ask for the columns of every table as soon as the
            // connect is announced: loaded here with the rest of the catalog, they come from the
            // cache then instead of holding up the UI thread.
            m_pDatabase->GetSchema().RefreshColumns(QualifiedName(), nullptr);
    }
    catch (const platform::OdbcError& error)
    {
        m_strMessage = error.Text();
        code = error.ReturnCode();
    }
    PostDone(code);
}
