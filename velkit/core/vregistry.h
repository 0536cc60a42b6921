#pragma once
// An in-memory list of "key=value" entries joined by ';' (DBMS facts, property-pane hints, the
// reader's data); nothing to do with any system registry. The text is the master: GetValue reads
// it with keys compared without case, while operator[] looks into a map with case. A section
// entry ("SECTION[name]=name") heads the entries after it.

#include "platform/archive.h"
#include "platform/text.h"

#include <map>

class CVRegistry
{
public:
    explicit CVRegistry(const wchar_t* text = nullptr);
    virtual ~CVRegistry() = default;
    CVRegistry(const CVRegistry&) = default;
    CVRegistry& operator=(const CVRegistry&) = default;

    // The value from the map (key with case); null when absent. Valid until the list changes.
    const wchar_t* operator[](const wxString& key) const;
    // The value of the first entry whose key matches without case; false when none.
    bool GetValue(const wxString& key, CString& value) const;
    // Replaces the value of every entry of that key (without case), or appends "key=value".
    void SetValue(const wxString& key, const wxString& value);
    void Append(const CVRegistry& other);
    // Splits the entry at the first separator into key and value; nothing without a separator.
    void Append(const wxString& entry, wchar_t separator);
    // False when the section is there already.
    bool AddNewSection(const wxString& name);

    int GetSize() const { return int(m_arKeys.size()); }
    // These throw std::invalid_argument for an index outside 0 .. GetSize() - 1.
    CString GetKeyAt(int index) const;
    bool GetValueAt(int index, CString& value) const;
    bool GetKeyValuePairAt(int index, CString& text) const;
    bool IsSection(int index) const;

    bool IsEmpty() const { return m_strText.empty(); }
    const CString& GetAsString() const { return m_strText; }
    // The archive form is the text alone; loading parses it again. Loading throws
    // platform::ArchiveError for bytes that hold no text.
    void Serialize(platform::Archive& archive);

private:
    void Parse();

    CString m_strText;
    std::map<CString, CString> m_mapValues;
    CStringArray m_arKeys;
};
