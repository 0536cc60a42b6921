// Any statement text must parse and build without crashing; a statement that parsed has a table
// and something to select.

#include "velkit/core/sql.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    CSQL sql;
    if (!sql.SetSQL(text))
        return 0;
    if (sql.GetTable(0).empty() || (sql.GetFieldCount() == 0 && !sql.SelectAllFields()))
        __builtin_trap();
    sql.Build();
    sql.SetOrderBy(sql.GetTable(0), L"DESC");
    return 0;
}
