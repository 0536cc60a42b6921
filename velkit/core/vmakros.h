#pragma once
// The process-wide macro table: named texts "$(name)" that every part expands right before use.
// UI thread only; the table has no lock. The changes of KT::MAKROS (declare, set, delete) made on
// another thread are queued for the UI thread (platform/uiqueue.h) and answer true.

#include "platform/text.h"

class wxWindow;

#include <cstdint>
#include <map>
#include <vector>

// How an expansion treats a macro's value: an expanded value may hold other keys, which are
// expanded in turn; a literal one (a name from the catalog, a folder, a data source) is inserted as
// it is and never read for keys again, so whatever it holds arrives as it was given.
enum class MakroValue
{
    Expanded,
    Literal
};

class CVMakros
{
public:
    // One piece of an expanded text: the text around the values (and the expanded values in it), or
    // a literal value.
    struct ExpandedPart
    {
        CString text;
        MakroValue kind;
    };
    using ExpandedParts = std::vector<ExpandedPart>;

    // A value is a sequence of parts: one for a value declared or set as a whole, several for one
    // that a script defined from a text mixing typed text and literal values.
    struct Entry
    {
        ExpandedParts parts;
    };
    using Entries = std::map<CString, Entry>;
    using Position = Entries::const_iterator;

    explicit CVMakros(bool loadEnvironment = true);
    virtual ~CVMakros() = default;

    // False, and no change, when the name is declared already. Null is stored as "(NULL)", the
    // empty text as "(EMPTY)".
    bool DeclareMakro(const wxString& name, const wchar_t* value, MakroValue kind = MakroValue::Expanded);
    // The same for a value in parts; no parts, or empty ones only, is the empty text.
    bool DeclareMakro(const wxString& name, const ExpandedParts& value);
    // False when the name is not declared. A number set to null or empty becomes "0". The value's
    // kind is the one given, whatever it was before.
    bool SetMakro(const wxString& name, const wchar_t* value, MakroValue kind = MakroValue::Expanded);
    bool SetMakro(const wxString& name, const ExpandedParts& value);
    // The stored value as one text, or the current time for a time macro.
    bool GetMakro(const wxString& name, CString& value) const;
    bool DeleteMakro(const wxString& name);
    bool GetMakroList(CStringArray& out) const;

    Position GetFirstMakro() const { return m_entries.begin(); }
    bool IsEnd(Position position) const { return position == m_entries.end(); }
    // Yields the entry at position (the current time for a time macro) and advances it.
    void GetNextMakro(Position& position, CString& key, CString& value) const;

    // Environment variables are not macros: nothing is read, nothing declared.
    void LoadEnvironmentVariables();
    void ReadEnvironmentVariables(CStringArray& out) const;

    CString Expand(const wxString& text, const wchar_t* defaultValue) const;
    // The expansion in pieces, literal values apart from the text around them; a value's literal
    // parts become literal parts of the result.
    ExpandedParts ExpandParts(const wxString& text, const wchar_t* defaultValue) const;
    // The parts as one text.
    static CString Joined(const ExpandedParts& parts);

protected:
    // "$(" name ")", or the name itself when it already starts with "$(".
    static CString Format(const CString& name);

private:
    // empty: whether the value counts as empty, so that a number becomes "0".
    bool Change(const wxString& name, const ExpandedParts& value, bool empty);
    ExpandedParts ValueOf(Position entry) const;
    static ExpandedParts Replaced(const ExpandedParts& parts, const CString& key, const ExpandedParts& value);

    Entries m_entries;
};

namespace KT::MAKROS
{
bool DeclareMakro(const wxString& name, const wchar_t* value);
inline bool DeclareMakro(const wxString& name, const wxString& value)
{
    return DeclareMakro(name, value.wc_str());
}
// Declares a macro whose value is a literal text (MakroValue::Literal): a path or a name the
// program takes from outside.
bool DeclareMakroText(const wxString& name, const wxString& value);
bool DeleteMakro(const wxString& name);
bool GetMakroList(CStringArray& out);
bool GetMakroValue(const wxString& name, CString& value);
// True only for a declared macro whose value is a number; value unchanged otherwise.
bool GetMakroValue(const wxString& name, std::int64_t& value);
// Unescapes the value as the script tokeniser does, then sets it; null is taken as empty.
bool SetMakroValue(const wxString& name, const wchar_t* value);
inline bool SetMakroValue(const wxString& name, const wxString& value)
{
    return SetMakroValue(name, value.wc_str());
}
// Sets the value as it is, without unescaping and as a literal (MakroValue::Literal): for texts
// from outside, such as catalog names, paths and driver messages, whose backslashes are no escapes
// and whose "$(" is no key. Null is taken as empty.
bool SetMakroText(const wxString& name, const wchar_t* value);
inline bool SetMakroText(const wxString& name, const wxString& value)
{
    return SetMakroText(name, value.wc_str());
}
bool SetMakroValueByInt(const wxString& name, std::int64_t value);
// A switch macro such as ".BatchMode": on while declared with a value other than "Off" (any case).
bool IsMakroSwitchOn(const wxString& name);
CString Makro(const wxString& text, const wchar_t* defaultValue = L"");
// A statement or script line as the script runner sends it: expanded (empty values stay empty),
// then one "!" taken from each "$!…(" run of the text around the values (UnescapeMakroKeys); a
// literal value arrives exactly as it is stored.
CString ExpandStatement(const wxString& text);
// The same in the parts the expansion gave it: its literal values apart from the typed text (from
// which the "!" is taken). DEFINE and REDEFINE store a value in these parts (CVRecordsetReader).
CVMakros::ExpandedParts ExpandStatementParts(const wxString& text);
// Declare or set a macro whose value is in parts: the literal ones stay literal in every later
// expansion, the others are expanded again as an ordinary value is.
bool DeclareMakroParts(const wxString& name, const CVMakros::ExpandedParts& value);
bool SetMakroParts(const wxString& name, const CVMakros::ExpandedParts& value);
// "$!(" stands for a literal "$(": the expansion leaves it alone, and the script runner takes one
// "!" away after expanding ("$!(" becomes "$(", "$!!(" becomes "$!(", and so on). EscapeMakroKeys
// writes a text that must arrive as it is (a catalog name in a generated statement) with one "!"
// more in each "$", run of "!" and "(": the result holds no "$(", and UnescapeMakroKeys (the
// runner's step) gives back exactly the text, whatever it holds.
CString EscapeMakroKeys(const wxString& text);
CString UnescapeMakroKeys(const wxString& text);
// The whole table, for the macro list dialog.
const CVMakros& Table();
// Shows the macro list (CVMakroDlg). False when it ends with Cancel or batch mode suppresses it;
// otherwise true with the key of the selected macro in name, empty when none was selected.
// UI thread only.
bool SelectMakro(wxWindow* parent, CString& name);
} // namespace KT::MAKROS
