/*
 * Holds a fixed table of ODBC functions and puts questions about them to a driver. The table
 * lookups need no connection; the support queries all pass through AskFunctions, which reaches the
 * driver by way of the replaceable g_answers. Single questions read one word, while the two
 * whole-array questions share AskAll and its buffer.
 */
#include "odbcfunctions.h"

#include "platform/seam.h"

#include <sqlext.h>

#include <algorithm>
#include <array>
#include <iterator>

namespace VELM::ODBC::Functions
{
namespace
{
struct CODBCFn
{
    unsigned id;
    const wchar_t* standard;
    const wchar_t* name;
    const wchar_t* level;
};

// The first `api` expands to the numeric id, while # takes the argument unexpanded and so yields
// the constant's own name. QVX_FN(SQL_API_SQLBINDCOL, L"ISO92", L"Core") becomes {4, L"ISO92",
// L"SQL_API_SQLBINDCOL", L"Core"}. Wrapping this in another macro that passes `api` on would
// expand it first and turn the name into digits.
#define QVX_FN(api, standard, level)                                                                         \
    {                                                                                                        \
        api, standard, L## #api, level                                                                       \
    }

// Row order is visible to callers, because GetODBCFunctionIDs hands the ids out in this sequence.
// A new row belongs within its standard's group, in alphabetical order.
constexpr CODBCFn FUNCTIONS[] = {
    QVX_FN(SQL_API_SQLALLOCHANDLE, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLBINDCOL, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLCANCEL, L"ISO92", L"Core[1]"),
    QVX_FN(SQL_API_SQLCLOSECURSOR, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLCOLATTRIBUTE, L"ISO92", L"Core[1]"),
    QVX_FN(SQL_API_SQLCONNECT, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLCOPYDESC, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLDATASOURCES, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLDESCRIBECOL, L"ISO92", L"Core[1]"),
    QVX_FN(SQL_API_SQLDISCONNECT, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLDRIVERS, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLENDTRAN, L"ISO92", L"Core[1]"),
    QVX_FN(SQL_API_SQLEXECDIRECT, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLEXECUTE, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLFETCH, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLFETCHSCROLL, L"ISO92", L"Core[1]"),
    QVX_FN(SQL_API_SQLFREEHANDLE, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLFREESTMT, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLGETCONNECTATTR, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLGETCURSORNAME, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLGETDATA, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLGETDESCFIELD, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLGETDESCREC, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLGETDIAGFIELD, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLGETDIAGREC, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLGETENVATTR, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLGETFUNCTIONS, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLGETINFO, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLGETSTMTATTR, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLGETTYPEINFO, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLNUMRESULTCOLS, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLPARAMDATA, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLPREPARE, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLPUTDATA, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLROWCOUNT, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLSETCONNECTATTR, L"ISO92", L"Core[2]"),
    QVX_FN(SQL_API_SQLSETCURSORNAME, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLSETDESCFIELD, L"ISO92", L"Core[1]"),
    QVX_FN(SQL_API_SQLSETDESCREC, L"ISO92", L"Core"),
    QVX_FN(SQL_API_SQLSETENVATTR, L"ISO92", L"Core[2]"),
    QVX_FN(SQL_API_SQLSETSTMTATTR, L"ISO92", L"Core[2]"),
    QVX_FN(SQL_API_SQLCOLUMNS, L"OG", L"Core"),
    QVX_FN(SQL_API_SQLSPECIALCOLUMNS, L"OG", L"Core[1]"),
    QVX_FN(SQL_API_SQLSTATISTICS, L"OG", L"Core"),
    QVX_FN(SQL_API_SQLTABLES, L"OG", L"Core"),
    QVX_FN(SQL_API_SQLBINDPARAMETER, L"ODBC", L"Core[1]"),
    QVX_FN(SQL_API_SQLBROWSECONNECT, L"ODBC", L"Level 1"),
    QVX_FN(SQL_API_SQLBULKOPERATIONS, L"ODBC", L"Level 1"),
    QVX_FN(SQL_API_SQLCOLUMNPRIVILEGES, L"ODBC", L"Level 2"),
    QVX_FN(SQL_API_SQLDESCRIBEPARAM, L"ODBC", L"Level 2"),
    QVX_FN(SQL_API_SQLDRIVERCONNECT, L"ODBC", L"Core"),
    QVX_FN(SQL_API_SQLFOREIGNKEYS, L"ODBC", L"Level 2"),
    QVX_FN(SQL_API_SQLMORERESULTS, L"ODBC", L"Level 1"),
    QVX_FN(SQL_API_SQLNATIVESQL, L"ODBC", L"Core"),
    QVX_FN(SQL_API_SQLNUMPARAMS, L"ODBC", L"Core"),
    QVX_FN(SQL_API_SQLPRIMARYKEYS, L"ODBC", L"Level 1"),
    QVX_FN(SQL_API_SQLPROCEDURECOLUMNS, L"ODBC", L"Level 1"),
    QVX_FN(SQL_API_SQLPROCEDURES, L"ODBC", L"Level 1"),
    QVX_FN(SQL_API_SQLSETPOS, L"ODBC", L"Level 1[1]"),
    QVX_FN(SQL_API_SQLTABLEPRIVILEGES, L"ODBC", L"Level 2"),
};

#undef QVX_FN

// The header promises this count, so adding or dropping a row stops the build until both are
// brought into line.
static_assert(std::size(FUNCTIONS) == 60);

class DriverManagerAnswers : public FunctionAnswers
{
public:
    SQLRETURN GetFunctions(SQLHDBC connection, SQLUSMALLINT id, SQLUSMALLINT* answer) override
    {
        return SQLGetFunctions(connection, id, answer);
    }
};

DriverManagerAnswers g_driverManagerAnswers;
// constinit makes the compiler reject any run-time initialisation, so the seam already refers to
// the driver manager's answers when other static initialisers run.
constinit platform::Seam<FunctionAnswers> g_answers(g_driverManagerAnswers);

// Only SQL_SUCCESS counts: a driver manager that adds a warning may not have filled the answer.
bool AskFunctions(SQLHDBC connection, SQLUSMALLINT id, SQLUSMALLINT* answer)
{
    // The null test comes first, so neither the driver manager nor an installed substitute is
    // asked about a null connection.
    return connection != SQL_NULL_HDBC && g_answers.Get().GetFunctions(connection, id, answer) == SQL_SUCCESS;
}

// No length travels with the buffer, so `words` must cover everything the driver writes for that
// id: 100 for the ODBC 2 array, 250 for the ODBC 3 bitmap.
bool AskAll(SQLHDBC connection, SQLUSMALLINT id, size_t words, std::vector<unsigned>& out)
{
    // The answer goes into a local buffer first; a failed call may have written part of it, and
    // `out` must then stay unchanged.
    std::vector<SQLUSMALLINT> answer(words, 0);
    if (!AskFunctions(connection, id, answer.data()))
        return false;
    // Replaces what `out` held and widens each 16-bit word to unsigned.
    out.assign(answer.begin(), answer.end());
    return true;
}
} // namespace

bool GetODBCFunctionIDs(std::vector<unsigned>& out)
{
    // Appends without clearing, unlike the array queries below, so calling twice with the same
    // vector lists every id twice.
    for (const CODBCFn& function : FUNCTIONS)
        out.push_back(function.id);
    return true;
}

bool GetODBCFunctionName(int id, wxString& standard, wxString& name, wxString& level)
{
    const auto found = std::find_if(std::begin(FUNCTIONS), std::end(FUNCTIONS),
                                    [id](const CODBCFn& f) { return int(f.id) == id; });
    // Returning before the first assignment is what keeps the three outputs unchanged for an
    // unknown id.
    if (found == std::end(FUNCTIONS))
        return false;
    standard = found->standard;
    name = found->name;
    level = found->level;
    return true;
}

bool IsSupported(SQLHDBC connection, int id)
{
    // These two ask for a whole array (100 or 250 words) and name no function of their own.
    if (id == SQL_API_ALL_FUNCTIONS || id == SQL_API_ODBC3_ALL_FUNCTIONS)
        return false;
    // Starting from SQL_FALSE means that a success which leaves the word unwritten still counts as
    // unsupported.
    SQLUSMALLINT supported = SQL_FALSE;
    return AskFunctions(connection, SQLUSMALLINT(id), &supported) && supported == SQL_TRUE;
}

bool GetODBC2Functions(SQLHDBC connection, std::vector<unsigned>& out)
{
    // One word per function, with the id as index: out[4] answers for SQL_API_SQLBINDCOL.
    return AskAll(connection, SQL_API_ALL_FUNCTIONS, 100, out);
}

bool GetODBC3Functions(SQLHDBC connection, std::vector<unsigned>& out)
{
    // One bit per function, 16 to a word. SQL_API_SQLALLOCHANDLE is 1001, so its answer is in word
    // 1001 / 16 = 62, bit 1001 % 16 = 9.
    return AskAll(connection, SQL_API_ODBC3_ALL_FUNCTIONS, SQL_API_ODBC3_ALL_FUNCTIONS_SIZE, out);
}

void SetFunctionAnswers(FunctionAnswers* answers)
{
    // The setting is global and serves every later query, so a substitute must outlive its use or
    // be reset with nullptr before it is destroyed.
    g_answers.Set(answers);
}
} // namespace VELM::ODBC::Functions
