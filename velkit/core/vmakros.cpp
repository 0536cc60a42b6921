#include "vmakros.h"

#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/text.h"
#include "platform/uiqueue.h"
#include "platform/windowids.h"
#include "velkit/ui/vmakrodlg.h"
#include "vreport.h"

#include <functional>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace
{
constexpr const wchar_t* NULL_VALUE = L"(NULL)";
constexpr const wchar_t* EMPTY_VALUE = L"(EMPTY)";

// A value holding its own key, directly or through others, would expand for ever; past these
// limits the expansion stops and leaves the rest of the text as it stands. The work limit counts
// the characters searched; it grows with the text and the table, so an ordinary expansion of any
// size never reaches it, while a text that a cycle keeps growing does so within milliseconds.
constexpr int MAX_EXPANSION_WALKS = 4096;
constexpr size_t MAX_EXPANSION_GROWTH = 4 * 1024 * 1024;
constexpr size_t BASE_SEARCH_BUDGET = 8 * 1024 * 1024;

struct TimeMakro
{
    const wchar_t* key;
    int platform::LocalTime::*field;
    const wchar_t* format;
};

constexpr std::array<TimeMakro, 7> TIME_MAKROS{{
    {L"$(.Year)", &platform::LocalTime::year, L"%04d"},
    {L"$(.Month)", &platform::LocalTime::month, L"%02d"},
    {L"$(.Day)", &platform::LocalTime::day, L"%02d"},
    {L"$(.Hour)", &platform::LocalTime::hour, L"%02d"},
    {L"$(.Minute)", &platform::LocalTime::minute, L"%02d"},
    {L"$(.Second)", &platform::LocalTime::second, L"%02d"},
    {L"$(.Milliseconds)", &platform::LocalTime::milliseconds, L"%03d"},
}};

// The current time for a time macro's key; false for any other key.
bool ReadTimeMakro(const CString& key, CString& value)
{
    for (const TimeMakro& makro : TIME_MAKROS)
    {
        if (key == makro.key)
        {
            value = wxString::Format(makro.format, platform::GetClock().Now().*makro.field);
            return true;
        }
    }
    return false;
}

// Adds a part to the end, joined to the last one when both are of one kind: the text around the
// values stays one piece, so a key that a value's edge forms with it is found.
void Append(CVMakros::ExpandedParts& parts, const CVMakros::ExpandedPart& part)
{
    if (part.text.empty())
        return;
    if (!parts.empty() && parts.back().kind == part.kind)
        parts.back().text += part.text;
    else
        parts.push_back(part);
}

// The form a value is kept in: never empty, the empty text stored as "(EMPTY)".
CVMakros::ExpandedParts StoredForm(const CVMakros::ExpandedParts& value)
{
    CVMakros::ExpandedParts stored;
    for (const CVMakros::ExpandedPart& part : value)
        Append(stored, part);
    if (stored.empty())
        stored.push_back({EMPTY_VALUE, MakroValue::Expanded});
    return stored;
}

// A value given as one text; null is stored as "(NULL)".
CVMakros::ExpandedParts FromText(const wchar_t* value, MakroValue kind)
{
    if (!value)
        return {{NULL_VALUE, MakroValue::Expanded}};
    return {{value, kind}};
}

// Built on first use, so callers from other libraries' static initialisation find it ready.
CVMakros& TheMakros()
{
    static CVMakros makros(true);
    return makros;
}
} // namespace

CVMakros::CVMakros(bool loadEnvironment)
{
    if (loadEnvironment)
        LoadEnvironmentVariables();
}

CString CVMakros::Format(const CString& name)
{
    return name.StartsWith(L"$(") ? name : L"$(" + name + L")";
}

bool CVMakros::DeclareMakro(const wxString& name, const wchar_t* value, MakroValue kind)
{
    return DeclareMakro(name, FromText(value, kind));
}

bool CVMakros::DeclareMakro(const wxString& name, const ExpandedParts& value)
{
    return m_entries.emplace(Format(name), Entry{StoredForm(value)}).second;
}

bool CVMakros::SetMakro(const wxString& name, const wchar_t* value, MakroValue kind)
{
    return Change(name, FromText(value, kind), !value || !*value);
}

bool CVMakros::SetMakro(const wxString& name, const ExpandedParts& value)
{
    return Change(name, value, Joined(value).empty());
}

bool CVMakros::Change(const wxString& name, const ExpandedParts& value, bool empty)
{
    const auto entry = m_entries.find(Format(name));
    if (entry == m_entries.end())
        return false;
    const bool keepsNumber = empty && IsNumber(Joined(entry->second.parts));
    entry->second.parts = keepsNumber ? ExpandedParts{{L"0", MakroValue::Expanded}} : StoredForm(value);
    return true;
}

CString CVMakros::Joined(const ExpandedParts& parts)
{
    CString text;
    for (const ExpandedPart& part : parts)
        text += part.text;
    return text;
}

CVMakros::ExpandedParts CVMakros::ValueOf(Position entry) const
{
    CString now;
    if (ReadTimeMakro(entry->first, now))
        return {{now, MakroValue::Expanded}};
    return entry->second.parts;
}

bool CVMakros::GetMakro(const wxString& name, CString& value) const
{
    const auto entry = m_entries.find(Format(name));
    if (entry == m_entries.end())
        return false;
    value = Joined(ValueOf(entry));
    return true;
}

bool CVMakros::DeleteMakro(const wxString& name)
{
    return m_entries.erase(Format(name)) != 0;
}

bool CVMakros::GetMakroList(CStringArray& out) const
{
    for (const auto& entry : m_entries)
        out.Add(entry.first);
    return true;
}

void CVMakros::GetNextMakro(Position& position, CString& key, CString& value) const
{
    key = position->first;
    value = Joined(ValueOf(position));
    ++position;
}

void CVMakros::LoadEnvironmentVariables()
{
    CStringArray variables;
    ReadEnvironmentVariables(variables);
    for (const wxString& variable : variables)
        DeclareMakro(variable.BeforeFirst(L'='), variable.AfterFirst(L'=').wc_str());
}

void CVMakros::ReadEnvironmentVariables(CStringArray&) const {}

CString CVMakros::Expand(const wxString& text, const wchar_t* defaultValue) const
{
    return Joined(ExpandParts(text, defaultValue));
}

// Each entry replaces all its occurrences in the text around the literal values; any replacement
// restarts the walk from the first entry while a "$" is left there, so values holding other keys
// are expanded in turn. A literal value becomes a part of its own, which no later walk searches, so
// neither it nor its edges with the text beside it can form a key.
CVMakros::ExpandedParts CVMakros::ExpandParts(const wxString& text, const wchar_t* defaultValue) const
{
    ExpandedParts parts{{text, MakroValue::Expanded}};
    if (text.find(L"$(") == wxString::npos)
        return parts;
    const size_t maxLength = 2 * text.length() + MAX_EXPANSION_GROWTH;
    size_t searchBudget = BASE_SEARCH_BUDGET + 64 * (m_entries.size() + 8) * (text.length() + 1);
    auto searched = [](const ExpandedPart& part) { return part.kind == MakroValue::Expanded; };
    for (int walk = 0; walk < MAX_EXPANSION_WALKS; ++walk)
    {
        bool replaced = false;
        for (auto entry = m_entries.begin(); entry != m_entries.end() && !replaced; ++entry)
        {
            bool found = false;
            for (const ExpandedPart& part : parts)
            {
                if (!searched(part))
                    continue;
                if (part.text.length() > searchBudget)
                    return parts;
                searchBudget -= part.text.length();
                found = found || part.text.find(entry->first) != wxString::npos;
            }
            if (!found)
                continue;
            ExpandedParts value = ValueOf(entry);
            if (defaultValue && Joined(value).empty())
                value = {{defaultValue, MakroValue::Expanded}};
            ExpandedParts expanded = Replaced(parts, entry->first, value);
            size_t length = 0;
            for (const ExpandedPart& part : expanded)
                length += part.text.length();
            if (length > maxLength)
                return parts;
            parts = std::move(expanded);
            replaced = true;
        }
        const bool dollarLeft =
            std::any_of(parts.begin(), parts.end(),
                        [&](const ExpandedPart& part)
                        { return searched(part) && part.text.find(L'$') != wxString::npos; });
        if (!replaced || !dollarLeft)
            break;
    }
    return parts;
}

// Every occurrence of the key in the searched parts replaced by the value's parts: its expanded
// parts join the text around them, its literal ones split it.
CVMakros::ExpandedParts CVMakros::Replaced(const ExpandedParts& parts, const CString& key,
                                           const ExpandedParts& value)
{
    ExpandedParts result;
    for (const ExpandedPart& part : parts)
    {
        if (part.kind != MakroValue::Expanded)
        {
            result.push_back(part);
            continue;
        }
        size_t start = 0;
        for (size_t found = part.text.find(key); found != wxString::npos; found = part.text.find(key, start))
        {
            Append(result, {part.text.substr(start, found - start), MakroValue::Expanded});
            for (const ExpandedPart& piece : value)
                Append(result, piece);
            start = found + key.length();
        }
        Append(result, {part.text.substr(start), MakroValue::Expanded});
    }
    return result;
}

namespace
{
// The table belongs to the UI thread: a change made on another thread is queued there and counts
// as done (the connect's worker; its progress dialog replays the queue before it closes).
bool QueuedOffUiThread(std::function<void()> change)
{
    if (platform::IsUiThread())
        return false;
    platform::QueueForUiThread(std::move(change));
    return true;
}

// Every "$", run of n "!" and "(" of the text written with n + step "!" (step +1 or -1; -1 leaves
// the runs with no "!"). Matches neither overlap nor move, so the two steps undo each other.
CString ShiftLiteralMarks(const wxString& text, int step)
{
    const std::wstring input = text.ToStdWstring();
    std::wstring shifted;
    shifted.reserve(input.size());
    for (size_t i = 0; i < input.size(); ++i)
    {
        shifted += input[i];
        if (input[i] != L'$')
            continue;
        const size_t open = std::min(input.find_first_not_of(L'!', i + 1), input.size());
        const int marks = int(open - i - 1);
        if (open == input.size() || input[open] != L'(' || marks + step < 0)
            continue;
        shifted.append(size_t(marks + step), L'!');
        shifted += L'(';
        i = open;
    }
    return shifted;
}
} // namespace

namespace KT::MAKROS
{
bool DeclareMakro(const wxString& name, const wchar_t* value)
{
    if (QueuedOffUiThread(
            [name = CString(name), text = CString(value ? value : L""), given = value != nullptr]
            { DeclareMakro(name, given ? text.wc_str() : nullptr); }))
        return true;
    return TheMakros().DeclareMakro(name, value);
}

bool DeclareMakroText(const wxString& name, const wxString& value)
{
    if (QueuedOffUiThread([name = CString(name), text = CString(value)] { DeclareMakroText(name, text); }))
        return true;
    return TheMakros().DeclareMakro(name, value.wc_str(), MakroValue::Literal);
}

bool DeclareMakroParts(const wxString& name, const CVMakros::ExpandedParts& value)
{
    if (QueuedOffUiThread([name = CString(name), value] { DeclareMakroParts(name, value); }))
        return true;
    return TheMakros().DeclareMakro(name, value);
}

bool DeleteMakro(const wxString& name)
{
    if (QueuedOffUiThread([name = CString(name)] { DeleteMakro(name); }))
        return true;
    return TheMakros().DeleteMakro(name);
}

bool GetMakroList(CStringArray& out)
{
    return TheMakros().GetMakroList(out);
}

bool GetMakroValue(const wxString& name, CString& value)
{
    return TheMakros().GetMakro(name, value);
}

bool GetMakroValue(const wxString& name, std::int64_t& value)
{
    CString text;
    if (!TheMakros().GetMakro(name, text) || !IsNumber(text))
        return false;
    long long number = 0;
    if (text != L"-" && !text.ToLongLong(&number))
        number = text.StartsWith(L"-") ? INT64_MIN : INT64_MAX;
    value = number;
    return true;
}

bool SetMakroValue(const wxString& name, const wchar_t* value)
{
    if (QueuedOffUiThread([name = CString(name), text = CString(value ? value : L"")]
                          { SetMakroValue(name, text.wc_str()); }))
        return true;
    const CString unescaped = UnescapeArgument(value ? value : L"");
    return TheMakros().SetMakro(name, unescaped.wc_str());
}

bool SetMakroText(const wxString& name, const wchar_t* value)
{
    if (QueuedOffUiThread([name = CString(name), text = CString(value ? value : L"")]
                          { SetMakroText(name, text.wc_str()); }))
        return true;
    return TheMakros().SetMakro(name, value ? value : L"", MakroValue::Literal);
}

bool SetMakroParts(const wxString& name, const CVMakros::ExpandedParts& value)
{
    if (QueuedOffUiThread([name = CString(name), value] { SetMakroParts(name, value); }))
        return true;
    return TheMakros().SetMakro(name, value);
}

bool SetMakroValueByInt(const wxString& name, std::int64_t value)
{
    if (QueuedOffUiThread([name = CString(name), value] { SetMakroValueByInt(name, value); }))
        return true;
    return TheMakros().SetMakro(name, wxString::Format(L"%lld", static_cast<long long>(value)).wc_str());
}

bool IsMakroSwitchOn(const wxString& name)
{
    CString value;
    return TheMakros().GetMakro(name, value) && !platform::EqualsNoCase(value, L"Off");
}

CString Makro(const wxString& text, const wchar_t* defaultValue)
{
    return TheMakros().Expand(text, defaultValue);
}

CString ExpandStatement(const wxString& text)
{
    return CVMakros::Joined(ExpandStatementParts(text));
}

CVMakros::ExpandedParts ExpandStatementParts(const wxString& text)
{
    CVMakros::ExpandedParts parts = TheMakros().ExpandParts(text, L"");
    for (CVMakros::ExpandedPart& part : parts)
    {
        if (part.kind == MakroValue::Expanded)
            part.text = UnescapeMakroKeys(part.text);
    }
    return parts;
}

CString EscapeMakroKeys(const wxString& text)
{
    return ShiftLiteralMarks(text, +1);
}

CString UnescapeMakroKeys(const wxString& text)
{
    return ShiftLiteralMarks(text, -1);
}

const CVMakros& Table()
{
    return TheMakros();
}

bool SelectMakro(wxWindow* parent, CString& name)
{
    CVMakroDlg dialog(parent);
    if (dialog.DoModal() != platform::IDOK)
        return false;
    name = dialog.GetSelectedMakro();
    return true;
}
} // namespace KT::MAKROS
