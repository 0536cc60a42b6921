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
        m_pDatabase->OpenEx(m_ConnectionInfo.GetConnectString(), m_dwOptions);
    }
    catch (const platform::OdbcError& error)
    {
        m_strMessage = error.Text();
        code = error.ReturnCode();
    }
    PostDone(code);
}
