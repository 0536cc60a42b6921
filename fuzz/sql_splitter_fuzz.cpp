// Any text, valid UTF-8 or not, must split without crashing: statements are never empty, their end
// lines never go backwards nor past the text's last line, and every line lookup stays in range.
// The read-only test reads any text, comments and unclosed quotes included (a macro may bring them).

#include "velkit/core/vsql.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    CVSQL sql(text.wc_str());
    // A second text in the same splitter runs with whatever delimiter the first one left.
    sql.SetSQL(text.wc_str());
    CVSQL::IsReadOnlyStmt(text);

    const int lastLine = int(text.Freq(L'\n')) + 1;
    int previousEnd = 0;
    for (std::int64_t i = 0; i < sql.GetSize(); ++i)
    {
        const int end = sql.GetLineTo(i);
        if (sql.GetAt(i).empty() || end < previousEnd || end > lastLine || sql.GetLinesAt(i).empty())
            __builtin_trap();
        previousEnd = end;
        sql.IsSingleSelectStmt(i);
        sql.IsQvxCmd(i);
        CVSQL::IsReadOnlyStmt(sql.GetAt(i));
    }
    for (int line = 0; line <= lastLine + 1; ++line)
    {
        if (sql.GetSize() > 0 && sql.FindLine(line) >= std::uint64_t(sql.GetSize()))
            __builtin_trap();
    }
    return 0;
}
