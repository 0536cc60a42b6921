// Input: "name=value" lines, a form feed, then the text to expand (no form feed: all of it is the
// text). A name starting with "L" declares a literal value. Declared macros may refer to each other
// in any way; the expansion must always end, and the runner's form of it only takes marks away.
// The text is also defined as a script's macro (DEFINE, then a chain of DEFINE and REDEFINE over
// it): where its expansion is complete, using the macro gives what the text gives in its place.
// Each literal value is used in typed words, quoted and not, of OPEN FILE, TEXTEXPORT, DEFINE,
// REDEFINE and SQL: the words the statements get, the macros and the SQL text hold it as it is.

#include "velkit/core/vmakros.h"
#include "velkit/core/vrecordsetreader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
// Whether the text's expansion can stand as a DEFINE's quoted value word and means the same there:
// it holds nothing the tokeniser reads (quotes, escapes, braces, line ends; a NUL ends the line),
// and its typed parts hold no key a second expansion would find (a cycle stopped the first, or the
// key of a macro the check defines) and no "!" a second unescaping would take (an escape typed in a
// value, which the definition takes, as documented).
bool Definable(const CVMakros::ExpandedParts& expansion)
{
    const CString expanded = CVMakros::Joined(expansion);
    if (expanded.empty() || expanded.find_first_of(L"\"\\\n\r{}") != wxString::npos ||
        expanded.find(L'\0') != wxString::npos)
        return false;
    for (const CVMakros::ExpandedPart& part : expansion)
    {
        if (part.kind == MakroValue::Expanded &&
            (part.text.find(L'!') != wxString::npos || part.text.find(L"$(F=") != wxString::npos ||
             KT::MAKROS::Makro(part.text) != part.text))
            return false;
    }
    return true;
}

// DEFINE over the text, then a chain of DEFINE and REDEFINE over that macro: each macro gives what
// the text gives in its place.
void CheckDefinedMakros(const wxString& text)
{
    const CVMakros::ExpandedParts expansion = KT::MAKROS::ExpandStatementParts(text);
    if (!Definable(expansion))
        return;
    const CString expected = CVMakros::Joined(expansion);
    const struct
    {
        const wchar_t* name;
        wxString line;
    } steps[] = {{L"F=p", L"DEFINE MAKRO F=p \"" + text + L"\""},
                 {L"F=q", L"DEFINE MAKRO F=q \"$(F=p)\""},
                 {L"F=p", L"REDEFINE MAKRO F=p \"<$(F=q)>\""}};
    CVRecordsetReader reader;
    for (const auto& step : steps)
    {
        if (reader.CmdParts(nullptr, KT::MAKROS::ExpandStatementParts(step.line), 0) != RSRCMD_DONE)
            __builtin_trap();
    }
    if (KT::MAKROS::ExpandStatement(L"$(F=q)") != expected ||
        KT::MAKROS::ExpandStatement(L"$(F=p)") != L"<" + expected + L">")
        __builtin_trap();
    KT::MAKROS::DeleteMakro(L"F=p");
    KT::MAKROS::DeleteMakro(L"F=q");
}

// The words the statements get from a line (the reader's tokens, which OPEN FILE, TEXTEXPORT and
// every other statement read) and what DEFINE, REDEFINE and SQL make of a literal value: its text as
// it is, whatever it holds; the typed text around it keeps its braces dropped and its escapes.
void CheckLiteralWords(const wxString& key, const CString& literal)
{
    // A name holding another macro's key has a key that the expansion breaks up.
    const CVMakros::ExpandedParts alone = KT::MAKROS::ExpandStatementParts(key);
    if (literal.find(L'\0') != wxString::npos || alone.size() != 1 || alone[0].kind != MakroValue::Literal)
        return;
    const struct
    {
        wxString line;
        std::vector<CString> words;
    } lines[] = {
        {L"OPEN FILE \"" + key + L"/f\"", {L"OPEN", L"FILE", literal + L"/f"}},
        {L"OPEN FILE " + key, {L"OPEN", L"FILE", literal}},
        {L"OPEN FILE \"{" + key + L"}\\t\" APPEND", {L"OPEN", L"FILE", literal + L"\t", L"APPEND"}},
        {L"TEXTEXPORT FILENAME <" + key + L">\\n", {L"TEXTEXPORT", L"FILENAME", L"<" + literal + L">\n"}},
        {L"DEFINE MAKRO F=d \"" + key + L"\"", {L"DEFINE", L"MAKRO", L"F=d", literal}},
        {L"REDEFINE MAKRO F=d \\\"$(F=d)" + key, {L"REDEFINE", L"MAKRO", L"F=d", L"\"" + literal + literal}},
    };
    CVRecordsetReader reader;
    for (const auto& line : lines)
    {
        reader.CmdParts(nullptr, KT::MAKROS::ExpandStatementParts(line.line), 0);
        const CStringArray& tokens = reader.GetTokens();
        if (!std::equal(tokens.begin(), tokens.end(), line.words.begin(), line.words.end()))
            __builtin_trap();
    }
    if (KT::MAKROS::ExpandStatement(L"INSERT INTO t VALUES ('$(F=d)', '" + key + L"')") !=
        L"INSERT INTO t VALUES ('\"" + literal + literal + L"', '" + literal + L"')")
        __builtin_trap();
    KT::MAKROS::DeleteMakro(L"F=d");
}
} // namespace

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
    CheckDefinedMakros(text);
    for (const wxString& name : declared)
    {
        CString literal;
        if (name.StartsWith(L"FL") && KT::MAKROS::GetMakroValue(name, literal))
            CheckLiteralWords(L"$(" + name + L")", literal);
    }
    for (const wxString& name : declared)
        KT::MAKROS::DeleteMakro(name);
    return 0;
}
