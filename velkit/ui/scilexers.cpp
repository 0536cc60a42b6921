/*
 * Both lookups walk one constant table and fall back to the plain-text lexer, so a caller gets a
 * valid lexer number for unknown input too. A further lexer takes one more row.
 */
#include "scilexers.h"

#include "platform/text.h"

#include <wx/stc/stc.h>

namespace SciLexers
{
namespace
{
struct Entry
{
    int id;
    const char* name;
    int lexer;
};

constexpr Entry CATALOGUE[] = {
    {SCLEX_QVXQL, QVXQL_NAME, wxSTC_LEX_SQL},
};
} // namespace

int FromId(int id)
{
    for (const Entry& entry : CATALOGUE)
        if (entry.id == id)
            return entry.lexer;
    return wxSTC_LEX_NULL;
}

int FromName(const wxString& name)
{
    for (const Entry& entry : CATALOGUE)
        if (platform::EqualsNoCase(name, entry.name))
            return entry.lexer;
    return wxSTC_LEX_NULL;
}
} // namespace SciLexers
