/*
 * Runs an ODBC catalog call as a cursor whose result columns land in the object's own fields. Open
 * allocates the statement, the row class then prepares the length cells and binds its columns, and
 * Fetch lets the driver fill the buffers before TakeFetchedValues turns them into field values.
 * Check keeps the last result, sends the diagnostics and stays false after a failure until Open
 * resets it. Close gives up statement and bindings, after which the object can be opened again.
 * The rest compares, hashes, copies and displays a row.
 */
#include "vodbcobject.h"

#include "vcatalogrow.h"
#include "vdatabase.h"

#include "platform/odbc.h"
#include "platform/odbctext.h"
#include "velkit/core/vlanguage.h"

#include <wx/propgrid/props.h>

#include <algorithm>
#include <deque>

wxIMPLEMENT_DYNAMIC_CLASS(CVODBCObject, CVObject);

// What the driver writes into while the cursor is open. SQLBindCol stores raw addresses of the
// cells and buffers, so neither may move between binding and Close.
struct CVODBCObject::Bindings
{
    struct Text
    {
        CString* field;
        SQLLEN* cell;
        SQLWCHAR buffer[256];
    };
    struct Number
    {
        SQLSMALLINT* shortField;
        SQLINTEGER* longField;
        SQLLEN* cell;
    };
    std::vector<SQLLEN> cells; // one per result column up to the highest bound one
    std::deque<Text> texts;    // a deque keeps bound buffers in place as it grows
    std::vector<Number> numbers;
};

namespace catalog
{
// Starts a category unless the last one in the list already has this title. Only the last one
// counts: after General and then Details, asking for General adds a second General.
void Group(CVPropertyGroups& groups, const wchar_t* title)
{
    const CString text = std::wstring_view(title) == L"IDC_GENERAL" ? KT::Lang::Trans(title) : CString(title);
    for (auto entry = groups.rbegin(); entry != groups.rend(); ++entry)
        if ((*entry)->IsCategory())
        {
            if ((*entry)->GetLabel() == text)
                return;
            break;
        }
    groups.push_back(std::make_unique<wxPropertyCategory>(text));
}

void AddText(CVPropertyGroups& groups, const wchar_t* label, const CString& value, const wchar_t* description)
{
    groups.push_back(std::make_unique<wxStringProperty>(label, wxPG_LABEL, value));
    groups.back()->SetHelpString(description);
}

void AddNumber(CVPropertyGroups& groups, const wchar_t* label, long value, const wchar_t* description)
{
    groups.push_back(std::make_unique<wxIntProperty>(label, wxPG_LABEL, value));
    groups.back()->SetHelpString(description);
}
} // namespace catalog

CVODBCObject::CVODBCObject(CVDatabase* database) : m_pDatabase(database)
{
    if (m_pDatabase)
        m_Report.m_strSource = m_pDatabase->GetDSN().GetAsString();
}

// Defined here because unique_ptr needs Bindings and OdbcStatement complete to delete them, and
// the header only declares both.
CVODBCObject::~CVODBCObject() = default;

bool CVODBCObject::IsEqual(const CVODBCObject& other) const
{
    return m_strCatalog == other.m_strCatalog && m_strSchema == other.m_strSchema &&
           m_strName == other.m_strName;
}

std::size_t CVODBCObject::HashKey() const
{
    return catalog::KeyHash() << m_strCatalog << m_strSchema << m_strName;
}

bool CVODBCObject::Check(SQLRETURN rc)
{
    // The failure is latched: a new code is neither stored nor reported, so GetLastResult keeps
    // the first failure. After SQL_NO_DATA, for example, a later SQL_SUCCESS still answers false.
    if (m_nLastResult != SQL_SUCCESS && m_nLastResult != SQL_SUCCESS_WITH_INFO)
        return false;
    m_nLastResult = rc;
    switch (rc)
    {
    case SQL_SUCCESS:
        return true;
    case SQL_SUCCESS_WITH_INFO:
        ReportDiagnostics();
        return true;
    case SQL_ERROR:
        ReportDiagnostics();
        return false;
    default:
        // SQL_NO_DATA ends a fetch loop; SQL_INVALID_HANDLE and the rest are failures the driver
        // manager gives without diagnostics. None of them counts as success.
        return false;
    }
}

void CVODBCObject::ReportDiagnostics()
{
    for (const platform::OdbcDiagnostic& record : platform::ReadDiagnostics(SQL_HANDLE_STMT, GetStatement()))
    {
        const CString text =
            CString::Format(L"%s: %s (%s)", record.state, record.message, GetApiDescription());
        if (m_nLastResult == SQL_SUCCESS_WITH_INFO)
            m_Report.SetInfo(text);
        else
            m_Report.SetError(text);
        SendReport(false);
    }
}

void CVODBCObject::ToString(CString&) const {}

CString CVODBCObject::GetApiDescription() const
{
    return L"N/A";
}

CString CVODBCObject::GetName() const
{
    return m_strName;
}

CString CVODBCObject::GetColumnName() const
{
    return CString();
}

QualifiedName CVODBCObject::GetQualifiedName() const
{
    return {m_strCatalog, m_strSchema, m_strName};
}

void CVODBCObject::FillPropertyGrid(CVPropertyGroups& groups) const
{
    catalog::Group(groups, L"IDC_GENERAL");
    catalog::AddText(groups, L"Catalog Name", m_strCatalog,
                     L"Catalog name; NULL if not applicable to the data source. A driver that supports "
                     L"catalogs for some tables but not for others returns an empty string for those "
                     L"without one.");
    catalog::AddText(groups, L"Schema Name", m_strSchema,
                     L"Schema name; NULL if not applicable to the data source. A driver that supports "
                     L"schemas for some tables but not for others returns an empty string for those "
                     L"without one.");
    catalog::AddText(groups, L"Table Name", m_strName, L"Table name");
}

CString CVODBCObject::GetMacroValue(const wchar_t* name) const
{
    return std::wstring_view(name) == L"$(.TableName)" ? m_strName : CString();
}

bool CVODBCObject::Open()
{
    // Clears a failure left by the last use; otherwise the Check calls below would answer false
    // even for a good statement.
    m_nLastResult = SQL_SUCCESS;
    if (!m_pDatabase || m_Statement)
        return false;
    const platform::OdbcConnection* connection = m_pDatabase->GetConnection();
    if (!connection)
        return false;
    try
    {
        m_Statement = std::make_unique<platform::OdbcStatement>(*connection);
    }
    catch (const platform::OdbcError& error)
    {
        // No statement to read diagnostics from: the failure is stored, not reported.
        return Check(error.ReturnCode());
    }
    return Check(SQL_SUCCESS);
}

bool CVODBCObject::Fetch()
{
    // False ends the loop at SQL_NO_DATA as well as on an error; GetLastResult tells the two
    // apart. The text fields then still hold the last row.
    if (!Check(SQLFetch(GetStatement())))
        return false;
    TakeFetchedValues();
    return true;
}

void CVODBCObject::TakeFetchedValues()
{
    // One conversion buffer per thread, and each field keeps its capacity from row to row, so a
    // fetch allocates nothing once the fields have grown.
    thread_local std::wstring text;
    if (!m_pBindings)
        return;
    for (Bindings::Text& binding : m_pBindings->texts)
    {
        // For a NULL the driver writes only the length cell, so the buffer still has the text of
        // an earlier row and must not be read.
        if (*binding.cell == SQL_NULL_DATA)
        {
            binding.field->clear();
            continue;
        }
        // The terminator marks the end, not the cell: for a value cut to fit, the cell can hold
        // the full length, such as 600 bytes for a buffer of 512.
        const SQLWCHAR* end = std::find(std::begin(binding.buffer), std::end(binding.buffer), SQLWCHAR(0));
        text.clear();
        platform::AppendFromSqlText(binding.buffer, size_t(end - binding.buffer), text);
        binding.field->assign(text.data(), text.size());
    }
    for (const Bindings::Number& binding : m_pBindings->numbers)
    {
        // Numbers are bound straight to their fields, so a value is already in place. Only a NULL
        // needs work, as the field would keep the number of the row before.
        if (*binding.cell != SQL_NULL_DATA)
            continue;
        if (binding.shortField)
            *binding.shortField = SQLSMALLINT(InitialNumber());
        else
            *binding.longField = InitialNumber();
    }
}

bool CVODBCObject::Close()
{
    if (!m_Statement)
        return true;
    // Freed while the buffers still exist, since the statement holds their addresses; the bindings
    // go only afterwards.
    const SQLRETURN rc = m_Statement->Free();
    m_Statement.reset();
    m_pBindings.reset();
    return Check(rc);
}

SQLRETURN CVODBCObject::BindLong(SQLUSMALLINT column, SQLINTEGER* field, SQLLEN* cell)
{
    Bound().numbers.push_back({nullptr, field, cell});
    return SQLBindCol(GetStatement(), column, SQL_C_LONG, field, 0, cell);
}

SQLRETURN CVODBCObject::BindShort(SQLUSMALLINT column, SQLSMALLINT* field, SQLLEN* cell)
{
    Bound().numbers.push_back({field, nullptr, cell});
    return SQLBindCol(GetStatement(), column, SQL_C_SHORT, field, 0, cell);
}

SQLRETURN CVODBCObject::BindString(SQLUSMALLINT column, CString& field, SQLLEN* cell)
{
    Bindings::Text& binding = Bound().texts.emplace_back();
    binding.field = &field;
    binding.cell = cell;
    std::fill(std::begin(binding.buffer), std::end(binding.buffer), SQLWCHAR(0));
    // The length is in bytes, as SQLBindCol expects: 256 units of two bytes are 512, terminator
    // included.
    return SQLBindCol(GetStatement(), column, SQL_C_WCHAR, binding.buffer, sizeof binding.buffer, cell);
}

void CVODBCObject::CopyFrom(const CVODBCObject& source)
{
    m_pDatabase = source.m_pDatabase;
    m_Report.m_strSource = source.m_Report.m_strSource;
    m_strCatalog = source.m_strCatalog;
    m_strSchema = source.m_strSchema;
    m_strName = source.m_strName;
}

SQLHSTMT CVODBCObject::GetStatement() const
{
    return m_Statement ? m_Statement->get() : SQL_NULL_HSTMT;
}

void CVODBCObject::PrepareCells(SQLUSMALLINT highestColumn)
{
    // Must run before the first Cell call: assign may move the cells and would leave pointers
    // handed out earlier dangling. With highestColumn 8, columns 1 to 8 get a cell, bound or not.
    Bound().cells.assign(highestColumn, 0);
}

SQLLEN* CVODBCObject::Cell(SQLUSMALLINT column)
{
    // ODBC columns count from 1, so column 3 uses cells[2]; a column above the prepared highest
    // makes at() throw.
    return &Bound().cells.at(column - 1);
}

CVODBCObject::Bindings& CVODBCObject::Bound()
{
    if (!m_pBindings)
        m_pBindings = std::make_unique<Bindings>();
    return *m_pBindings;
}

SQLWCHAR* CVODBCObject::Argument(const CString& text, std::vector<std::vector<SQLWCHAR>>& args)
{
    // ODBC reads an empty string as "objects without a catalog or schema", but a null pointer as
    // no restriction.
    if (text.empty())
        return nullptr;
    // The pointer is to the inner vector's own storage, which stays put when args grows and moves
    // its elements, so earlier arguments remain valid. args must outlive the ODBC call.
    return args.emplace_back(platform::ToSqlText(text)).data();
}

SQLWCHAR* CVODBCObject::CatalogArgument(std::vector<std::vector<SQLWCHAR>>& args) const
{
    const wchar_t* catalog = m_pDatabase ? m_pDatabase->GetCatalog() : nullptr;
    return catalog ? Argument(catalog, args) : nullptr;
}

SQLWCHAR* CVODBCObject::SchemaArgument(std::vector<std::vector<SQLWCHAR>>& args) const
{
    const wchar_t* schema = m_pDatabase ? m_pDatabase->GetSchemaName() : nullptr;
    return schema ? Argument(schema, args) : nullptr;
}
