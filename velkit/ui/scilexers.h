#pragma once
// The program's own lexer names and ids, mapped onto the lexers the editing component has. Editors
// ask here and never hand a program id to the component: its numbers mean other lexers.

#include <wx/string.h>

namespace SciLexers
{
// The SQL and QVX-SL lexer of the SQL windows, as documents and settings name it.
constexpr int SCLEX_QVXQL = 112;
inline constexpr const char* QVXQL_NAME = "qvxql";

// The component's lexer (wxSTC_LEX_…) for a program lexer id or name (name without regard to
// case); wxSTC_LEX_NULL, plain text, for one the catalogue does not know.
int FromId(int id);
int FromName(const wxString& name);
} // namespace SciLexers
