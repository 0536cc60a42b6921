#pragma once
// A fixture for window tests against a data source of the sandbox connected through the running
// application: SQLite, or PostgreSQL in the "…Postgres" variant. Reports to the main window land in
// a sink; the tables a test makes are named "sb_…" and dropped before and after each test.

#include "apptesting.h"

#include "datasources/vdatabase.h"

#include "support/gui_app.h"
#include "support/report_sink.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace qvxtest
{
class ConnectedSource : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    virtual bool IsPostgres() const { return false; }
    CVDSN Dsn() const;
    bool Connect();
    void Disconnect();
    CVDatabase* Database() const;
    // Runs each statement on the open connection; fails the test at the first that does not run.
    void Execute(std::initializer_list<const wchar_t*> statements);
    // PostgreSQL: the schemas hr and sales (not on the search path), each with a table items of its
    // own columns and primary key, sales.orders referring to hr.items, "Sales Dept"."Order Items"
    // with a primary key and an index, public.plain_pub, and the function hr.add_bonus(a, b).
    void MakeSchemaTables();
    // Drops the test's tables through a connection of its own.
    void DropTestTables();

    CQorvexApp* m_app = nullptr;
    wxFrame* m_frame = nullptr;
    ReportSink m_sink;

private:
    platform::MessageTarget* m_mainWindow = nullptr;
};
} // namespace qvxtest

// The PostgreSQL variant of a fixture derived from ConnectedSource.
#define QVX_POSTGRES_VARIANT(Fixture)                                                                        \
    class Fixture##Postgres : public Fixture                                                                 \
    {                                                                                                        \
    protected:                                                                                               \
        void SetUp() override                                                                                \
        {                                                                                                    \
            QVX_REQUIRE_POSTGRES();                                                                          \
            Fixture::SetUp();                                                                                \
        }                                                                                                    \
        bool IsPostgres() const override { return true; }                                                    \
    }
