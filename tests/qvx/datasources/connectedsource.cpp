/*
 * Sets up and clears away what a window test on a live data source needs. SetUp starts the
 * application, sends reports to the sink, registers the login for the source, drops leftovers and
 * shows an empty frame, but it does not connect: a test calls Connect before it uses Database or
 * Execute. TearDown goes the other way, closing the connection before it drops the tables. The
 * drops use an ODBC connection of their own, so they work whether or not the application is
 * connected.
 */
#include "connectedsource.h"

#include "velkit/core/vmakros.h"

#include "platform/messages.h"
#include "platform/odbc.h"
#include "platform/odbctext.h"

#include <wx/frame.h>

#include <cstdlib>
#include <string>

namespace qvxtest
{
namespace
{
// An unset variable gives an empty string, because building text from the null that getenv returns
// is not allowed.
wxString Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? wxString::FromUTF8(value) : wxString();
}
// A failed toolkit assertion fails the test instead of waiting for a person.
void FailOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                  const wxString& message)
{
    ADD_FAILURE() << file << ":" << line << " " << function << ": " << condition << " " << message;
}
} // namespace

void ConnectedSource::SetUp()
{
    wxSetAssertHandler(FailOnAssert);
    m_app = &StartQorvexApp();
    // Remembered before the sink takes over, so that TearDown can hand the reports back. The cast
    // gives null if the top window is no MessageTarget.
    m_mainWindow = dynamic_cast<platform::MessageTarget*>(m_app->GetTopWindow());
    platform::SetMainWindow(&m_sink);
    m_app->m_Options.LogInOut.OpenDB = 2;
    CVConnectionInfo info(Dsn());
    if (IsPostgres())
    {
        info.m_strUID = Env("QVX_PG_USER");
        info.SetPassword(Env("QVX_PG_PASSWORD"));
    }
    m_app->m_Connections.SetConnectionInfo(info);
    // A run that was broken off may have left its tables behind, and a CREATE in the test would
    // then fail.
    DropTestTables();
    m_frame = new wxFrame(nullptr, wxID_ANY, L"Schema browser test", wxDefaultPosition, wxSize(500, 700));
    m_frame->Show();
}

void ConnectedSource::TearDown()
{
    if (!m_app)
        return; // skipped before SetUp: nothing was made
    // Comes before the drops, so that no transaction of the application can hold locks on the
    // tables they remove.
    Disconnect();
    if (m_frame)
        m_frame->Destroy();
    m_frame = nullptr;
    DropTestTables();
    // The sink is a member of this fixture and dies with it, so the reports must go elsewhere
    // before that.
    platform::SetMainWindow(m_mainWindow);
}

CVDSN ConnectedSource::Dsn() const
{
    return CVDSN(IsPostgres() ? POSTGRES_DSN : SQLITE_DSN, CVDSN::DSN_USER);
}

bool ConnectedSource::Connect()
{
    return m_app->ConnectDSN(Dsn(), true);
}

// Does nothing when the source is not connected, so a test may disconnect by itself and TearDown
// can still call this.
void ConnectedSource::Disconnect()
{
    if (m_app && m_app->m_Connections.IsConnected(Dsn()))
        m_app->Disconnect(Dsn(), false);
}

CVDatabase* ConnectedSource::Database() const
{
    return m_app->m_Connections.FindDatabase(Dsn());
}

// The assertions leave only this function: after a failure the calling test runs on unless it
// checks for one.
void ConnectedSource::Execute(std::initializer_list<const wchar_t*> statements)
{
    CVDatabase* database = Database();
    ASSERT_NE(database, nullptr);
    for (const wchar_t* sql : statements)
    {
        int rows = 0;
        ASSERT_TRUE(database->ExecuteDirect(sql, rows))
            << wxString(sql) << ": " << database->m_Report.m_strText;
    }
}

// The order matters: a schema comes before its tables, and hr.items before sales.orders, which
// refers to it.
void ConnectedSource::MakeSchemaTables()
{
    Execute(
        {L"CREATE SCHEMA hr", L"CREATE TABLE hr.items (item_no INTEGER PRIMARY KEY, title VARCHAR(20))",
         L"CREATE FUNCTION hr.add_bonus(a integer, b integer) RETURNS integer AS 'SELECT a + b' LANGUAGE SQL",
         L"CREATE SCHEMA sales",
         L"CREATE TABLE sales.items (sku VARCHAR(10) PRIMARY KEY, price INTEGER, qty INTEGER)",
         L"CREATE TABLE sales.orders (order_id INTEGER, item_no INTEGER REFERENCES hr.items (item_no))",
         L"CREATE SCHEMA \"Sales Dept\"",
         L"CREATE TABLE \"Sales Dept\".\"Order Items\" (\"order no\" INTEGER PRIMARY KEY, \"line text\" "
         L"VARCHAR(30))",
         L"CREATE INDEX \"Order Items by text\" ON \"Sales Dept\".\"Order Items\" (\"line text\")",
         L"CREATE TABLE public.plain_pub (id INTEGER PRIMARY KEY, note VARCHAR(10))"});
}

void ConnectedSource::DropTestTables()
{
    platform::OdbcEnvironment environment;
    platform::OdbcConnection connection(environment);
    connection.Connect(IsPostgres() ? PostgresConnectionText() : SqliteConnectionText());
    // The table that "sb_a$(.Year)b" names once expanded.
    const std::string expandedYearTable =
        "DROP TABLE IF EXISTS sb_a" + KT::MAKROS::Makro(L"$(.Year)").utf8_string() + "b";
    // The view goes before the tables, and sb_child before sb_parent. PostgreSQL takes sb_x and
    // "SB_X" for two tables; for SQLite they are one, and IF EXISTS lets the second drop pass.
    for (const char* sql : {"DROP VIEW IF EXISTS sb_view",
                            "DROP TABLE IF EXISTS sb_child",
                            "DROP TABLE IF EXISTS sb_parent",
                            "DROP TABLE IF EXISTS sb_lonely",
                            "DROP TABLE IF EXISTS sb_new",
                            "DROP TABLE IF EXISTS \"sb_back\\ntab\"",
                            "DROP TABLE IF EXISTS sb_x",
                            "DROP TABLE IF EXISTS \"SB_X\"",
                            "DROP TABLE IF EXISTS sb_cols",
                            "DROP TABLE IF EXISTS \"sb sel\"",
                            "DROP TABLE IF EXISTS sb_orders_2026",
                            "DROP TABLE IF EXISTS \"sb_orders_$(SB.Year)\"",
                            "DROP TABLE IF EXISTS \"sb_a$(.Year)b\"",
                            "DROP TABLE IF EXISTS \"sb_a$(x)b\"",
                            "DROP TABLE IF EXISTS \"sb_a$!(x)b\"",
                            "DROP TABLE IF EXISTS \"sb_a$!!(x)b\"",
                            "DROP TABLE IF EXISTS \"sb_$!(\"",
                            "DROP FUNCTION IF EXISTS sb_add(integer, integer)",
                            "DROP FUNCTION IF EXISTS \"sb_f$(.Year)\"(integer)",
                            "DROP SCHEMA IF EXISTS sb_hr CASCADE",
                            "DROP SCHEMA IF EXISTS \"sb Sales\" CASCADE",
                            "DROP SCHEMA IF EXISTS sales CASCADE",
                            "DROP SCHEMA IF EXISTS hr CASCADE",
                            "DROP SCHEMA IF EXISTS \"Sales Dept\" CASCADE",
                            "DROP TABLE IF EXISTS plain_pub",
                            expandedYearTable.c_str()})
    {
        const std::string kind = sql;
        // SQLite has neither schemas nor stored functions. The search is case-sensitive and covers
        // the whole statement, so a table with FUNCTION or SCHEMA in capitals in its name would be
        // passed over too.
        if (!IsPostgres() &&
            (kind.find("FUNCTION") != std::string::npos || kind.find("SCHEMA") != std::string::npos))
            continue;
        platform::OdbcStatement statement(connection);
        std::vector<SQLWCHAR> text = platform::ToSqlText(wxString::FromUTF8(sql));
        // The result is not looked at, so one failed drop does not keep the later ones from
        // running.
        SQLExecDirectW(statement.get(), text.data(), SQL_NTS);
    }
    connection.Disconnect();
}
} // namespace qvxtest
