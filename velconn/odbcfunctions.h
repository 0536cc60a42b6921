#pragma once
// The 60 functions of the ODBC 3 API with the standard each comes from and its interface
// conformance level, and the questions to a driver which of them it supports. The driver's answers
// sit behind a seam: no driver at hand lacks the catalog functions, so tests play one that does.

#include <sql.h>
#include <wx/string.h>

#include <vector>

namespace VELM::ODBC::Functions
{
// Appends the 60 SQL_API_* ids in table order (by standard: ISO92, OG, ODBC). Always true.
bool GetODBCFunctionIDs(std::vector<unsigned>& out);
// Standard ("ISO92", "OG", "ODBC"), the SQL_API_* constant's name and the level ("Core",
// "Core[1]", "Core[2]", "Level 1", "Level 1[1]", "Level 2") of the id; false with the outputs
// unchanged when the id is not in the table.
bool GetODBCFunctionName(int id, wxString& standard, wxString& name, wxString& level);
// True when SQLGetFunctions answers SQL_SUCCESS and SQL_TRUE for the id; a null or closed
// connection gives false, and so do SQL_API_ALL_FUNCTIONS and SQL_API_ODBC3_ALL_FUNCTIONS, which
// name no function (GetODBC2Functions and GetODBC3Functions read those arrays).
bool IsSupported(SQLHDBC connection, int id);
// On SQL_SUCCESS of SQL_API_ALL_FUNCTIONS: `out` becomes the 100 SQL_TRUE/SQL_FALSE words indexed
// by ODBC 2 function id, and the result is true. Any other answer: false, `out` unchanged.
bool GetODBC2Functions(SQLHDBC connection, std::vector<unsigned>& out);
// The same with SQL_API_ODBC3_ALL_FUNCTIONS: the 250 words of the bitmap that SQL_FUNC_EXISTS reads.
bool GetODBC3Functions(SQLHDBC connection, std::vector<unsigned>& out);

// What a driver answers to SQLGetFunctions: the real one asks the driver manager.
class FunctionAnswers
{
public:
    virtual ~FunctionAnswers() = default;
    // SQLGetFunctions with the id and its answer buffer (one word, or the whole array for the two
    // ids that ask for all functions).
    virtual SQLRETURN GetFunctions(SQLHDBC connection, SQLUSMALLINT id, SQLUSMALLINT* answer) = 0;
};
// Tests install answers of their own; nullptr restores the real ones. The caller keeps ownership.
void SetFunctionAnswers(FunctionAnswers* answers);
} // namespace VELM::ODBC::Functions
