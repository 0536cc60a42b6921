#pragma once
// What the catalog tests share: a database of their own on each driver (a fresh SQLite file, or a
// schema of its own on the private PostgreSQL server), an observer that writes down every catalog
// announcement, and the report macros the application declares.

#include "qvx/datasources/vconnectioninfo.h"
#include "qvx/datasources/vdatabase.h"
#include "qvx/shell/dsnmanager.h"
#include "support/sandbox.h"
#include "velkit/core/vmakros.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace catalogtest
{
enum class Backend
{
    Sqlite,
    Postgres
};

inline std::string BackendName(const testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::Postgres ? "Postgres" : "Sqlite";
}

// Every catalog announcement as "<Kind><Operation> <what>", for example "TableAdded t1",
// "ColumnRemoved t1.a", "IndexAdded t1.i1.a", "ProcedureColumnAdded p.x".
class RecordingObserver : public CDSNObserver
{
public:
    std::vector<std::string> events;
    // Called after each announcement was written down, with its line and object.
    std::function<void(const std::string&, CVODBCObject*)> onEvent;

    void OnTableAdded(CVDSN*, CVODBCObject* o) override { Log("TableAdded", o); }
    void OnTableChanged(CVDSN*, CVODBCObject* o) override { Log("TableChanged", o); }
    void OnTableRemoved(CVDSN*, CVODBCObject* o) override { Log("TableRemoved", o); }
    void OnColumnAdded(CVDSN*, CVODBCObject* o) override { Log("ColumnAdded", o); }
    void OnColumnChanged(CVDSN*, CVODBCObject* o) override { Log("ColumnChanged", o); }
    void OnColumnRemoved(CVDSN*, CVODBCObject* o) override { Log("ColumnRemoved", o); }
    void OnIndexAdded(CVDSN*, CVODBCObject* o) override { Log("IndexAdded", o); }
    void OnIndexChanged(CVDSN*, CVODBCObject* o) override { Log("IndexChanged", o); }
    void OnIndexRemoved(CVDSN*, CVODBCObject* o) override { Log("IndexRemoved", o); }
    void OnPrimaryKeyAdded(CVDSN*, CVODBCObject* o) override { Log("PrimaryKeyAdded", o); }
    void OnPrimaryKeyChanged(CVDSN*, CVODBCObject* o) override { Log("PrimaryKeyChanged", o); }
    void OnPrimaryKeyRemoved(CVDSN*, CVODBCObject* o) override { Log("PrimaryKeyRemoved", o); }
    void OnForeignKeyAdded(CVDSN*, CVODBCObject* o) override { Log("ForeignKeyAdded", o); }
    void OnForeignKeyChanged(CVDSN*, CVODBCObject* o) override { Log("ForeignKeyChanged", o); }
    void OnForeignKeyRemoved(CVDSN*, CVODBCObject* o) override { Log("ForeignKeyRemoved", o); }
    void OnProcedureAdded(CVDSN*, CVODBCObject* o) override { Log("ProcedureAdded", o); }
    void OnProcedureChanged(CVDSN*, CVODBCObject* o) override { Log("ProcedureChanged", o); }
    void OnProcedureRemoved(CVDSN*, CVODBCObject* o) override { Log("ProcedureRemoved", o); }
    void OnProcedureColumnAdded(CVDSN*, CVODBCObject* o) override { Log("ProcedureColumnAdded", o); }
    void OnProcedureColumnChanged(CVDSN*, CVODBCObject* o) override { Log("ProcedureColumnChanged", o); }
    void OnProcedureColumnRemoved(CVDSN*, CVODBCObject* o) override { Log("ProcedureColumnRemoved", o); }

    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }

    static std::string Describe(const CVODBCObject* object);

private:
    void Log(const char* what, CVODBCObject* object)
    {
        events.push_back(what + (" " + Describe(object)));
        if (onEvent)
            onEvent(events.back(), object);
    }
};

// "$(.ErrorText)", "$(.ErrorCode)" and "$(.LastMessage)" declared empty for the test, gone after.
class ReportMakros
{
public:
    ReportMakros();
    ~ReportMakros();
    static std::string Value(const wchar_t* name);
};

// A database of the test's own, opened through CVDatabase (so its open already refreshed the
// cache), with a second connection beside it for statements the cache must not see coming.
class CatalogTest : public testing::TestWithParam<Backend>
{
protected:
    void SetUp() override;
    void TearDown() override;

    bool IsPostgres() const { return GetParam() == Backend::Postgres; }
    // Opens (again) with the cache's schema set to the test's own (PostgreSQL).
    void Open();
    // Runs a statement on the database's own connection; fails the test when it fails.
    void Execute(const wxString& sql);
    // The same on the second connection.
    void ExecuteAside(const wxString& sql);
    // A table or procedure of the test's own as the driver names it: PostgreSQL in the database
    // (its catalog) and the test's schema, SQLite with neither.
    QualifiedName Own(const wxString& name) const;

    ReportMakros m_makros;
    RecordingObserver m_observer;
    std::unique_ptr<CVDatabase> m_database;
    std::string m_connectText;
    wxString m_schema; // PostgreSQL: the schema the cache is told to read

private:
    std::unique_ptr<platform::OdbcEnvironment> m_environment;
    std::unique_ptr<platform::OdbcConnection> m_aside;
};
} // namespace catalogtest
