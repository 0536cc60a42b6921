/*
 * Gives each catalog test a database of its own and turns catalog rows into short lines of text.
 * SetUp makes the second connection first, creates the schema through it on PostgreSQL and then
 * opens the CVDatabase. TearDown goes the other way and closes the database before the schema is
 * dropped. Open reads m_schema and m_connectText, so SetUp fills both before calling it.
 */
#include "catalogtesting.h"

#include "platform/odbctext.h"
#include "qvx/datasources/vschema.h"

#include <unistd.h>

namespace catalogtest
{
// A foreign key reads from the referenced table to the referencing column, for example
// "parent<-child_a.pid". Classes without a branch of their own give GetName.
std::string RecordingObserver::Describe(const CVODBCObject* object)
{
    wxString text;
    if (const auto* column = dynamic_cast<const CODBCColumn*>(object))
        text = column->m_strName + L"." + column->m_strColumnName;
    else if (const auto* index = dynamic_cast<const CODBCStatistics*>(object))
        text = index->m_strName + L"." + index->m_strIndexName + L"." + index->m_strColumnName;
    else if (const auto* key = dynamic_cast<const CODBCPrimaryKey*>(object))
        text = key->m_strName + L"." + key->m_strColumnName;
    else if (const auto* foreign = dynamic_cast<const CODBCForeignKey*>(object))
        text = foreign->m_strName + L"<-" + foreign->m_strFKTableName + L"." + foreign->m_strFKColumnName;
    else if (const auto* parameter = dynamic_cast<const CODBCProcedureColumn*>(object))
        text = parameter->m_strProcedureName + L"." + parameter->m_strColumnName;
    else
        text = object->GetName();
    return text.utf8_string();
}

ReportMakros::ReportMakros()
{
    for (const wchar_t* name : {L".ErrorText", L".ErrorCode", L".LastMessage"})
        KT::MAKROS::DeclareMakro(name, L"");
}

ReportMakros::~ReportMakros()
{
    for (const wchar_t* name : {L".ErrorText", L".ErrorCode", L".LastMessage"})
        KT::MAKROS::DeleteMakro(name);
}

std::string ReportMakros::Value(const wchar_t* name)
{
    // This text remains if the lookup writes nothing, so an undeclared name differs from an empty
    // value.
    CString value = L"<undeclared>";
    KT::MAKROS::GetMakroValue(name, value);
    // The table shows an empty value as "(EMPTY)".
    return value == L"(EMPTY)" ? std::string() : value.utf8_string();
}

void CatalogTest::SetUp()
{
    static int serial = 0;
    // Keeps the schema and file names of one process apart; the process id does so between
    // processes.
    ++serial;
    const qvxtest::Sandbox& sandbox = qvxtest::GetSandbox();
    if (IsPostgres())
    {
        QVX_REQUIRE_POSTGRES();
        // Tests of other processes share the server: each test reads a schema of its own.
        m_schema = wxString::Format(L"qvxcat_%d_%d", int(getpid()), serial);
        m_connectText = qvxtest::PostgresConnectionText() + "ConnSettings=" +
                        platform::QuoteConnectionValue(L"SET search_path TO " + m_schema).utf8_string() + ";";
    }
    else
    {
        const auto file = sandbox.root / ("catalog-" + std::to_string(serial) + ".sqlite");
        m_connectText = qvxtest::SqliteConnectionText() + "Database=" + file.string() + ";";
    }
    m_environment = std::make_unique<platform::OdbcEnvironment>();
    m_aside = std::make_unique<platform::OdbcConnection>(*m_environment);
    m_aside->Connect(wxString::FromUTF8(m_connectText));
    // The second connection has already set its search_path to this schema, which PostgreSQL
    // accepts for a name that does not exist yet. The schema must be there before Open reads it.
    if (IsPostgres())
        ExecuteAside(L"CREATE SCHEMA " + m_schema);

    m_database =
        std::make_unique<CVDatabase>(USER_DSN(IsPostgres() ? qvxtest::POSTGRES_DSN : qvxtest::SQLITE_DSN));
    Open();
}

void CatalogTest::TearDown()
{
    // Closed first, so that no lock of this connection can hold up the DROP SCHEMA.
    m_database.reset();
    if (m_aside && IsPostgres())
        ExecuteAside(L"DROP SCHEMA " + m_schema + L" CASCADE");
    // ODBC requires a connection to be freed before its environment.
    m_aside.reset();
    m_environment.reset();
}

void CatalogTest::Open()
{
    CVConnectionInfo info(m_database->GetDSN());
    // Set before OpenEx, because the open already fills the cache from this schema.
    info.m_strSchema = m_schema;
    m_database->SetSchemaFromConnectionInfo(info);
    ASSERT_TRUE(m_database->OpenEx(wxString::FromUTF8(m_connectText)));
}

void CatalogTest::Execute(const wxString& sql)
{
    int rows = 0;
    // A failed ASSERT leaves only this function; the calling test is marked as failed but runs on.
    ASSERT_TRUE(m_database->ExecuteDirect(sql, rows)) << sql << ": " << m_database->m_Report.m_strText;
}

QualifiedName CatalogTest::Own(const wxString& name) const
{
    if (!IsPostgres())
        return {CString(), CString(), name};
    const char* database = std::getenv("QVX_PG_DATABASE");
    return {database ? wxString::FromUTF8(database) : wxString(L"qvxtest"), m_schema, name};
}

void CatalogTest::ExecuteAside(const wxString& sql)
{
    platform::OdbcStatement statement(*m_aside);
    // SQLExecDirectW takes a pointer to non-const text, hence the copy; SQL_NTS makes it read up
    // to the terminating zero.
    std::vector<SQLWCHAR> text = platform::ToSqlText(sql);
    platform::Check(SQLExecDirectW(statement.get(), text.data(), SQL_NTS), SQL_HANDLE_STMT, statement.get(),
                    "SQLExecDirect");
}
} // namespace catalogtest
