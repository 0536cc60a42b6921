#pragma once
// A list of Domkit nodes, a snapshot taken when it was handed out (see xml.h).

#include "velkit/xml/xmlnode.h"

#include <memory>
#include <optional>
#include <vector>

namespace Domkit
{
class CXmlNodes
{
public:
    // A null list.
    CXmlNodes() = default;
    CXmlNodes(std::shared_ptr<pugi::xml_document> document, std::vector<pugi::xml_node> nodes);

    // -1 for a null list.
    int GetCount() const;
    // A null node outside 0 .. count - 1.
    std::unique_ptr<CXmlNode> GetItem(int index) const;
    // The first node whose name (with its prefix) is the name, with case.
    std::unique_ptr<CXmlNode> GetItemByName(const wxString& name) const;

private:
    std::shared_ptr<pugi::xml_document> m_document;
    std::optional<std::vector<pugi::xml_node>> m_nodes;
};
} // namespace Domkit
