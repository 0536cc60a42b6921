// Input: "name=value" lines, a form feed, then the text to expand (no form feed: all of it is the
// text). A name starting with "L" declares a literal value. Declared macros may refer to each other
// in any way; the expansion must always end, and the runner's form of it only takes marks away.

#include "velkit/core/vmakros.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const wxString input = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    const bool hasDeclarations = input.find(L'\f') != wxString::npos;
    const wxString declarations = hasDeclarations ? input.BeforeFirst(L'\f') : wxString();
    const wxString text = hasDeclarations ? input.AfterFirst(L'\f') : input;

    CStringArray declared;
    for (const wxString& line : wxSplit(declarations, L'\n', L'\0'))
    {
        const wxString name = L"F" + line.BeforeFirst(L'=');
        const wxString value = line.AfterFirst(L'=');
        const bool literal = name.StartsWith(L"FL");
        if (literal ? KT::MAKROS::DeclareMakroText(name, value)
                    : KT::MAKROS::DeclareMakro(name, value.wc_str()))
            declared.Add(name);
    }
    const CString expanded = KT::MAKROS::Makro(text);
    if (expanded.length() > 64u * 1024 * 1024)
        __builtin_trap();
    if (KT::MAKROS::ExpandStatement(text).length() > expanded.length())
        __builtin_trap();
    for (const wxString& name : declared)
        KT::MAKROS::DeleteMakro(name);
    return 0;
}
