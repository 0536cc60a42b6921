#pragma once
// The connect worker: opens one database with a copy of its connection parameters on the worker
// thread. The open (with the schema cache's refresh at its end) and the load of the columns of all
// tables run there; a database error becomes the worker's message and its return code the code of
// PROCESS_DONE.

#include "process.h"
#include "vconnectioninfo.h"

#include "platform/odbc.h"

class CVDatabase;

class CVDatabaseProcess : public CProcess
{
public:
    // The database is not owned and belongs to the worker until PROCESS_DONE has arrived.
    CVDatabaseProcess(CVDatabase* database, const CVConnectionInfo& info, DWORD options);
    ~CVDatabaseProcess() override;

protected:
    void Execute() override;

private:
    CVDatabase* m_pDatabase;
    CVConnectionInfo m_ConnectionInfo;
    DWORD m_dwOptions;
};
