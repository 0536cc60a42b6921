/*
 * Keeps a list of entries as one text, with a map and a key array derived from it. Parse rebuilds
 * both after construction, after loading and after a replacement, while appending extends all
 * three side by side. Access by index takes the key from the array and then the value from the
 * text through GetValue. Code that changes the text must therefore bring the map and the keys
 * along.
 */
#include "vregistry.h"

#include "csvstring.h"

#include <stdexcept>

namespace
{
CString SectionKey(const wxString& name)
{
    return wxString::Format(L"SECTION[%s]", name);
}
} // namespace

CVRegistry::CVRegistry(const wchar_t* text) : m_strText(text ? text : L"")
{
    Parse();
}

// A part without '=' stays in the text but gets no key and no map entry. Only the first '='
// splits, so "A=x=y" has the key A and the value x=y. A repeated key is listed each time; the map
// holds its last value, while GetValue finds the first.
void CVRegistry::Parse()
{
    m_mapValues.clear();
    m_arKeys.clear();
    const CCSVString parts(m_strText, L';');
    for (const wxString& part : parts.GetArray())
    {
        if (!part.Contains(L"="))
            continue;
        const CString key = part.BeforeFirst(L'=');
        m_mapValues[key] = part.AfterFirst(L'=');
        m_arKeys.Add(key);
    }
}

const wchar_t* CVRegistry::operator[](const wxString& key) const
{
    const auto entry = m_mapValues.find(key);
    return entry == m_mapValues.end() ? nullptr : entry->second.wc_str();
}

bool CVRegistry::GetValue(const wxString& key, CString& value) const
{
    const CCSVString parts(m_strText, L';');
    for (const wxString& part : parts.GetArray())
    {
        if (part.Contains(L"=") && platform::EqualsNoCase(part.BeforeFirst(L'='), key))
        {
            value = part.AfterFirst(L'=');
            return true;
        }
    }
    return false;
}

void CVRegistry::SetValue(const wxString& key, const wxString& value)
{
    // Entry by entry: a text replacement of "key=old" would also hit a longer key ending in this
    // one, and miss the entry when its key is spelt in another case.
    CStringArray parts = wxSplit(m_strText, L';', L'\0');
    bool replaced = false;
    for (wxString& part : parts)
    {
        if (part.Contains(L"=") && platform::EqualsNoCase(part.BeforeFirst(L'='), key))
        {
            // The entry keeps its own spelling of the key: setting abc to 2 in "ABC=1" gives
            // "ABC=2".
            part = part.BeforeFirst(L'=') + L"=" + value;
            replaced = true;
        }
    }
    if (replaced)
    {
        // The zero escape character, here as in the split, keeps backslashes in values unchanged.
        m_strText = wxJoin(parts, L';', L'\0');
        Parse();
        return;
    }
    if (!m_strText.empty())
        m_strText += L";";
    m_strText += key + L"=" + value;
    m_mapValues[key] = value;
    m_arKeys.Add(key);
}

void CVRegistry::Append(const CVRegistry& other)
{
    if (!m_arKeys.empty())
        m_strText += L";";
    m_strText += other.m_strText;
    for (const auto& [key, value] : other.m_mapValues)
        m_mapValues[key] = value;
    for (const wxString& key : other.m_arKeys)
        m_arKeys.Add(key);
}

void CVRegistry::Append(const wxString& entry, wchar_t separator)
{
    // An entry already there is replaced, as SetValue does the work; "a:b:c" split at ':' sets a
    // to b:c.
    const size_t split = entry.find(separator);
    if (split != wxString::npos)
        SetValue(entry.substr(0, split), entry.substr(split + 1));
}

bool CVRegistry::AddNewSection(const wxString& name)
{
    CString existing;
    // GetValue ignores case, so "MAIN" is refused once "Main" exists.
    if (GetValue(SectionKey(name), existing))
        return false;
    SetValue(SectionKey(name), name);
    return true;
}

CString CVRegistry::GetKeyAt(int index) const
{
    if (index < 0 || index >= GetSize())
        throw std::invalid_argument("CVRegistry: index out of range");
    return m_arKeys[size_t(index)];
}

bool CVRegistry::GetValueAt(int index, CString& value) const
{
    return GetValue(GetKeyAt(index), value);
}

bool CVRegistry::GetKeyValuePairAt(int index, CString& text) const
{
    const CString key = GetKeyAt(index);
    CString value;
    if (!GetValue(key, value))
        return false;
    text = key + L"=" + value;
    return true;
}

void CVRegistry::Serialize(platform::Archive& archive)
{
    if (archive.IsStoring())
    {
        archive << m_strText;
        return;
    }
    archive >> m_strText;
    Parse();
}

bool CVRegistry::IsSection(int index) const
{
    const CString key = GetKeyAt(index);
    CString value;
    GetValue(key, value);
    // Builds the key that a section of this value would have: "SECTION[Main]=Main" matches,
    // "SECTION[Main]=Other" does not.
    return platform::EqualsNoCase(key, SectionKey(value));
}
