#pragma once
// One node of a Domkit document (see xml.h for the hand-out rules). Every operation on a null node
// returns its failure result and changes nothing. Element and attribute names are checked before
// anything is created: a name that is no XML name gives a null node or false.

#include "platform/text.h"

#include <pugixml.hpp>

#include <memory>

namespace Domkit
{
class CXmlNodes;

class CXmlNode
{
public:
    CXmlNode() = default;
    CXmlNode(std::shared_ptr<pugi::xml_document> document, pugi::xml_node node);
    // Takes over the other's node; the source is consumed.
    explicit CXmlNode(std::unique_ptr<CXmlNode> other);

    // An XML name without a prefix: what element and attribute names and prefixes must be.
    static bool IsName(const wxString& name);

    bool IsNull() const { return !m_node; }
    // The name with its prefix; empty for a null node.
    CString GetName() const;

    // The first element child whose local name is the name (any prefix, with case); when there is
    // none and create is set, a new element of that name appended as the last child.
    std::unique_ptr<CXmlNode> GetChild(const wxString& name, bool create);
    std::unique_ptr<CXmlNode> NewChild(const wxString& name);
    // The element children in document order.
    std::unique_ptr<CXmlNodes> GetChildren() const;
    bool HasChildren() const;
    // Removes every child of any kind.
    bool RemoveChildren();

    // True with the value, or with an empty text when there is no such attribute; false for a null
    // node or one that is not an element.
    bool ReadAttribute(const wxString& name, CString& text) const;
    // Sets or replaces the attribute "prefix:name" (or "name"); with a prefix and a namespace, the
    // prefix is declared on the element when it is not yet.
    bool WriteAttribute(const wxString& name, const wxString& value, const wxString& prefix = wxString(),
                        const wxString& namespaceUri = wxString());
    // The default when the attribute is missing or empty.
    CString GetAttribute(const wxString& name, const wchar_t* defaultValue) const;
    // The default when the attribute is missing or empty; a text that is no number gives 0.
    int GetAttribute(const wxString& name, int defaultValue) const;
    unsigned long GetAttribute(const wxString& name, unsigned long defaultValue) const;
    // Only "1" and "0" count; anything else gives the default.
    bool GetAttribute(const wxString& name, bool defaultValue) const;
    bool SetAttribute(const wxString& name, const wxString& value, const wxString& prefix = wxString(),
                      const wxString& namespaceUri = wxString());
    bool SetAttribute(const wxString& name, const wchar_t* value, const wxString& prefix = wxString(),
                      const wxString& namespaceUri = wxString());
    bool SetAttribute(const wxString& name, int value, const wxString& prefix = wxString(),
                      const wxString& namespaceUri = wxString());
    bool SetAttribute(const wxString& name, long long value, const wxString& prefix = wxString(),
                      const wxString& namespaceUri = wxString());
    bool SetAttribute(const wxString& name, unsigned long value, const wxString& prefix = wxString(),
                      const wxString& namespaceUri = wxString());
    bool SetAttribute(const wxString& name, bool value, const wxString& prefix = wxString(),
                      const wxString& namespaceUri = wxString());
    // True also when there was no such attribute.
    bool RemoveAttribute(const wxString& name);

    // Element text passes through an entity coding of its own on top of the file's escaping (files
    // of earlier versions hold texts in this form): ReadValue decodes the node's text content,
    // WriteValue encodes the text in place and makes it the node's only child.
    bool ReadValue(CString& text) const;
    bool WriteValue(CString& text);
    // The decoded text; when it is empty and a default is given, the default, which is then also
    // written into the node.
    CString GetValue(const wchar_t* defaultValue = nullptr);
    bool SetValue(const wxString& text);

private:
    std::shared_ptr<pugi::xml_document> m_document;
    pugi::xml_node m_node;
};
} // namespace Domkit
