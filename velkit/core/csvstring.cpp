/*
 * Holds a separated text and its element list side by side. Assigning a text splits it into the
 * list through Separate; changing the list by an array rebuilds the text through Combine, while
 * appending one element extends both directly.
 */
#include "csvstring.h"

#include <stdexcept>

CCSVString::CCSVString(const wxString& text, wchar_t separator) : m_strInput(text), m_cSeparator(separator)
{
    Separate();
}

CCSVString::CCSVString(const CStringArray& elements, wchar_t separator)
    : m_cSeparator(separator), m_arElements(elements)
{
    Combine();
}

CCSVString& CCSVString::operator=(const wxString& text)
{
    m_strInput = text;
    Separate();
    return *this;
}

const CString& CCSVString::GetAt(std::int64_t index) const
{
    if (index < 0 || index >= GetSize())
        throw std::invalid_argument("CCSVString: index out of range");
    return m_arElements[size_t(index)];
}

const CString& CCSVString::GetHead() const
{
    return GetAt(0);
}

const CString& CCSVString::GetTail() const
{
    // An empty list asks for index -1, which GetAt refuses with its exception.
    return GetAt(GetSize() - 1);
}

int CCSVString::Find(const wxString& text, bool caseSensitive) const
{
    for (size_t index = 0; index < m_arElements.size(); ++index)
    {
        if (caseSensitive ? m_arElements[index] == text : platform::EqualsNoCase(m_arElements[index], text))
            return int(index);
    }
    return -1;
}

void CCSVString::Append(const wxString& element)
{
    // A text in the combined form already ends with the separator; a second one would read back
    // as an empty element that the list does not hold.
    if (!m_strInput.empty() && !m_strInput.EndsWith(wxString(m_cSeparator)))
        m_strInput += m_cSeparator;
    m_strInput += element;
    m_arElements.Add(element);
}

void CCSVString::Append(const CStringArray& elements)
{
    for (const wxString& element : elements)
        m_arElements.Add(element);
    // Rebuilds the whole text, so its form may change: "a;b" plus c becomes ";a;b;c;". Elements
    // trimmed earlier enter the text trimmed.
    Combine();
}

void CCSVString::Trim()
{
    for (wxString& element : m_arElements)
        element.Trim(true).Trim(false);
}

void CCSVString::Trim(std::int64_t index)
{
    // Called for its range check alone: it throws before the unchecked access below.
    GetAt(index);
    m_arElements[size_t(index)].Trim(true).Trim(false);
}

int CCSVString::Separate()
{
    m_arElements.clear();
    if (m_strInput.empty())
        return 0;
    // Works on a copy with a separator at both ends, so each element lies between two of them.
    // "a;;b" becomes ";a;;b;" and gives a, an empty element and b. A lone ";" gives no element,
    // ";;" one empty element.
    wxString text = m_strInput;
    if (!text.StartsWith(wxString(m_cSeparator)))
        text.Prepend(m_cSeparator);
    if (!text.EndsWith(wxString(m_cSeparator)))
        text += m_cSeparator;
    size_t start = 1;
    for (size_t end = text.find(m_cSeparator, start); end != wxString::npos;
         end = text.find(m_cSeparator, start))
    {
        m_arElements.Add(text.substr(start, end - start));
        start = end + 1;
    }
    return int(m_arElements.size());
}

int CCSVString::Combine()
{
    m_strInput.clear();
    for (const wxString& element : m_arElements)
        m_strInput << m_cSeparator << element;
    if (!m_arElements.empty())
        m_strInput += m_cSeparator;
    return int(m_arElements.size());
}
