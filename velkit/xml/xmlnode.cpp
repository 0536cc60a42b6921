/*
 * Finds, creates, reads and changes elements, attributes and element texts in a pugixml document.
 * Handles share ownership of that document, so a change made through one is seen through the
 * others. Attribute reads and writes of every value type meet in ReadAttribute and WriteAttribute,
 * which exchange plain text; the typed overloads only convert. Element text goes through ReadValue
 * and WriteValue, which run one coding table in opposite directions.
 */
#include "xmlnode.h"

#include "xmlnodes.h"
#include "xmltext.h"

#include <climits>
#include <cwchar>
#include <utility>
#include <vector>

namespace Domkit
{
using detail::FromDom;
using detail::ToDom;

namespace
{
// A colon is not accepted, so a prefixed name such as "v:item" fails IsName, and prefix and local
// part have to be checked separately, as WriteAttribute does. Where wchar_t has 16 bits, surrogate
// halves fall between 0xD7FF and 0xF900 and are refused.
bool IsNameStart(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_' || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(wchar_t c)
{
    return IsNameStart(c) || c == L'-' || c == L'.' || (c >= L'0' && c <= L'9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

wxString LocalName(const char* name)
{
    // "v:item" gives "item". The test for a colon is needed because AfterFirst returns an empty
    // string when the character is absent.
    const wxString full = FromDom(name);
    return full.Contains(L":") ? full.AfterFirst(L':') : full;
}

// The entity coding of element texts, in the order of encoding; decoding runs it backwards.
constexpr std::pair<const wchar_t*, const wchar_t*> TEXT_CODES[] = {
    {L"&", L"&amp;"}, {L"<", L"&lt;"}, {L">", L"&gt;"}, {L"\"", L"&quot;"}, {L"'", L"&apos; "},
};

// All text below the node in document order, as the DOM's text content.
void CollectText(pugi::xml_node node, std::string& text)
{
    // An element holding "x", a child element with "y", then "z" gives "xyz"; comments and
    // processing instructions add nothing.
    for (pugi::xml_node child : node.children())
    {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
        else if (child.type() == pugi::node_element)
            CollectText(child, text);
    }
}

long ToLong(const CString& text)
{
    // _wtoi semantics: leading blanks, a sign, digits up to the first other character.
    const long value = std::wcstol(text.wc_str(), nullptr, 10);
    // Where long is wider than int, "3000000000" becomes 2147483647 here instead of wrapping in
    // the caller's cast to int. Where both have 32 bits, wcstol already stops at the limits.
    if (value > INT_MAX)
        return INT_MAX;
    return value < INT_MIN ? INT_MIN : value;
}
} // namespace

bool CXmlNode::IsName(const wxString& name)
{
    // The empty test must come first, as name[0] needs a character. "1st" fails here, while "st1"
    // passes.
    if (name.empty() || !IsNameStart(name[0]))
        return false;
    for (wchar_t c : name)
    {
        if (!IsNameChar(c))
            return false;
    }
    return true;
}

// A null node drops the document reference, so the result of a failed lookup does not keep the
// document alive.
CXmlNode::CXmlNode(std::shared_ptr<pugi::xml_document> document, pugi::xml_node node)
    : m_document(node ? std::move(document) : nullptr), m_node(node)
{
}

CXmlNode::CXmlNode(std::unique_ptr<CXmlNode> other)
{
    if (other)
    {
        m_document = std::move(other->m_document);
        m_node = other->m_node;
        other->m_node = pugi::xml_node();
    }
}

CString CXmlNode::GetName() const
{
    return m_node ? FromDom(m_node.name()) : CString();
}

std::unique_ptr<CXmlNode> CXmlNode::GetChild(const wxString& name, bool create)
{
    if (!m_node)
        return std::make_unique<CXmlNode>();
    // The search ignores prefixes but creation adds none: asking for "item" finds an existing
    // "v:item", and otherwise appends a plain "item".
    for (pugi::xml_node child : m_node.children())
    {
        if (child.type() == pugi::node_element && LocalName(child.name()) == name)
            return std::make_unique<CXmlNode>(m_document, child);
    }
    return create ? NewChild(name) : std::make_unique<CXmlNode>();
}

std::unique_ptr<CXmlNode> CXmlNode::NewChild(const wxString& name)
{
    // A null node has the type node_null, so this test refuses it too.
    const bool canHoldElements = m_node.type() == pugi::node_element || m_node.type() == pugi::node_document;
    if (!canHoldElements || !IsName(name))
        return std::make_unique<CXmlNode>();
    return std::make_unique<CXmlNode>(m_document, m_node.append_child(ToDom(name).c_str()));
}

std::unique_ptr<CXmlNodes> CXmlNode::GetChildren() const
{
    // A null node gives a null list (count -1), whereas a node without element children gives an
    // empty one (count 0).
    if (!m_node)
        return std::make_unique<CXmlNodes>();
    std::vector<pugi::xml_node> elements;
    for (pugi::xml_node child : m_node.children())
    {
        if (child.type() == pugi::node_element)
            elements.push_back(child);
    }
    return std::make_unique<CXmlNodes>(m_document, std::move(elements));
}

bool CXmlNode::HasChildren() const
{
    // Text and comments do not count, so this can be false while RemoveChildren still has
    // something to remove.
    return m_node &&
           m_node.find_child([](pugi::xml_node child) { return child.type() == pugi::node_element; });
}

bool CXmlNode::RemoveChildren()
{
    if (!m_node)
        return false;
    // pugixml frees the removed nodes even though the document lives on, so handles obtained
    // earlier for anything below this node must not be used afterwards.
    while (m_node.last_child())
    {
        if (!m_node.remove_child(m_node.last_child()))
            return false;
    }
    return true;
}

bool CXmlNode::ReadAttribute(const wxString& name, CString& text) const
{
    if (m_node.type() != pugi::node_element)
        return false;
    // The attribute is looked up by its full name, prefix included, unlike the local-name match in
    // GetChild. A missing one yields pugixml's null attribute, whose value is an empty string.
    text = FromDom(m_node.attribute(ToDom(name).c_str()).value());
    return true;
}

bool CXmlNode::WriteAttribute(const wxString& name, const wxString& value, const wxString& prefix,
                              const wxString& namespaceUri)
{
    // All checks come before the first change, so a refused name does not leave a stray namespace
    // declaration behind.
    if (m_node.type() != pugi::node_element || !IsName(name) || (!prefix.empty() && !IsName(prefix)))
        return false;
    if (!prefix.empty() && !namespaceUri.empty())
    {
        const std::string declaration = ToDom(L"xmlns:" + prefix);
        // Only this element is examined, not its ancestors, and an existing declaration of the
        // prefix keeps its URI even if another one is passed.
        if (!m_node.attribute(declaration.c_str()))
            m_node.append_attribute(declaration.c_str()).set_value(ToDom(namespaceUri).c_str());
    }
    const std::string fullName = ToDom(prefix.empty() ? name : prefix + L":" + name);
    pugi::xml_attribute attribute = m_node.attribute(fullName.c_str());
    if (!attribute)
        attribute = m_node.append_attribute(fullName.c_str());
    return attribute && attribute.set_value(ToDom(value).c_str());
}

CString CXmlNode::GetAttribute(const wxString& name, const wchar_t* defaultValue) const
{
    CString text;
    ReadAttribute(name, text);
    return (text.empty() && defaultValue) ? CString(defaultValue) : text;
}

int CXmlNode::GetAttribute(const wxString& name, int defaultValue) const
{
    CString text;
    ReadAttribute(name, text);
    return text.empty() ? defaultValue : int(ToLong(text));
}

unsigned long CXmlNode::GetAttribute(const wxString& name, unsigned long defaultValue) const
{
    CString text;
    ReadAttribute(name, text);
    // wcstoul gives 0 for text that is no number and ULONG_MAX for a value too large.
    return text.empty() ? defaultValue : std::wcstoul(text.wc_str(), nullptr, 10);
}

bool CXmlNode::GetAttribute(const wxString& name, bool defaultValue) const
{
    CString text;
    ReadAttribute(name, text);
    if (text == L"1")
        return true;
    return text == L"0" ? false : defaultValue;
}

bool CXmlNode::SetAttribute(const wxString& name, const wxString& value, const wxString& prefix,
                            const wxString& namespaceUri)
{
    return WriteAttribute(name, value, prefix, namespaceUri);
}

// Without this overload a string literal would pick the bool one, because pointer to bool is a
// standard conversion and ranks above constructing a wxString.
bool CXmlNode::SetAttribute(const wxString& name, const wchar_t* value, const wxString& prefix,
                            const wxString& namespaceUri)
{
    return WriteAttribute(name, value ? wxString(value) : wxString(), prefix, namespaceUri);
}

bool CXmlNode::SetAttribute(const wxString& name, int value, const wxString& prefix,
                            const wxString& namespaceUri)
{
    return WriteAttribute(name, wxString::Format(L"%d", value), prefix, namespaceUri);
}

bool CXmlNode::SetAttribute(const wxString& name, long long value, const wxString& prefix,
                            const wxString& namespaceUri)
{
    return WriteAttribute(name, wxString::Format(L"%lld", value), prefix, namespaceUri);
}

bool CXmlNode::SetAttribute(const wxString& name, unsigned long value, const wxString& prefix,
                            const wxString& namespaceUri)
{
    return WriteAttribute(name, wxString::Format(L"%lu", value), prefix, namespaceUri);
}

bool CXmlNode::SetAttribute(const wxString& name, bool value, const wxString& prefix,
                            const wxString& namespaceUri)
{
    return WriteAttribute(name, value ? L"1" : L"0", prefix, namespaceUri);
}

bool CXmlNode::RemoveAttribute(const wxString& name)
{
    if (m_node.type() != pugi::node_element)
        return false;
    const std::string attributeName = ToDom(name);
    return !m_node.attribute(attributeName.c_str()) || m_node.remove_attribute(attributeName.c_str());
}

bool CXmlNode::ReadValue(CString& text) const
{
    if (!m_node)
        return false;
    std::string content;
    CollectText(m_node, content);
    text = FromDom(content.c_str());
    // The reverse order makes "&amp;" the last code decoded. Stored "&amp;lt;" thus becomes
    // "&lt;"; decoding the ampersand first would turn it into "<".
    for (auto code = std::rbegin(TEXT_CODES); code != std::rend(TEXT_CODES); ++code)
        text.Replace(code->second, code->first);
    return true;
}

bool CXmlNode::WriteValue(CString& text)
{
    if (m_node.type() != pugi::node_element)
        return false;
    // The ampersand is encoded first, so the ampersands brought in by the later codes are not
    // encoded again.
    for (const auto& code : TEXT_CODES)
        text.Replace(code.first, code.second);
    if (!RemoveChildren())
        return false;
    // Empty text succeeds and leaves the element with no children at all.
    return text.empty() || m_node.append_child(pugi::node_pcdata).set_value(ToDom(text).c_str());
}

CString CXmlNode::GetValue(const wchar_t* defaultValue)
{
    CString text;
    ReadValue(text);
    if (text.empty() && defaultValue)
    {
        // WriteValue encodes its argument in place: for the default "a&b" this copy ends up as
        // "a&amp;b", so the untouched default is returned. Storing also clears all children,
        // including child elements without text. On a null node nothing is stored, yet the default
        // is still returned.
        CString stored = defaultValue;
        WriteValue(stored);
        return defaultValue;
    }
    return text;
}

bool CXmlNode::SetValue(const wxString& text)
{
    // The copy keeps the caller's text free of the encoding.
    CString copy = text;
    return WriteValue(copy);
}
} // namespace Domkit
