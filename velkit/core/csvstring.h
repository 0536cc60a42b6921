#pragma once
// A text of elements separated by one character, kept in step with its element list: ";a;b;" and
// "a;b" both hold a and b; "a;;b" holds an empty element between them. Elements are never quoted,
// so an element cannot contain the separator.

#include "platform/text.h"

#include <cstdint>

class CCSVString
{
public:
    CCSVString(const wxString& text = wxString(), wchar_t separator = L';');
    CCSVString(const CStringArray& elements, wchar_t separator);
    virtual ~CCSVString() = default;

    CCSVString& operator=(const wxString& text);

    operator const wchar_t*() const { return m_strInput.wc_str(); }
    const CString& GetInputStr() const { return m_strInput; }
    std::int64_t GetSize() const { return std::int64_t(m_arElements.size()); }
    // Throw std::invalid_argument outside the elements.
    const CString& GetAt(std::int64_t index) const;
    const CString& operator[](std::int64_t index) const { return GetAt(index); }
    const CString& GetHead() const;
    const CString& GetTail() const;
    const CStringArray& GetArray() const { return m_arElements; }

    // The index of the first element equal to the text (ASCII case folded unless caseSensitive);
    // -1 when none.
    int Find(const wxString& text, bool caseSensitive) const;
    void Append(const wxString& element);
    void Append(const CStringArray& elements);
    // Trims white space off the elements; the text stays as it is.
    void Trim();
    void Trim(std::int64_t index);

protected:
    // Text to elements / elements to text (";a;b;"); both return the number of elements.
    int Separate();
    int Combine();

private:
    CString m_strInput;
    wchar_t m_cSeparator;
    CStringArray m_arElements;
};
