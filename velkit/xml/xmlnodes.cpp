/*
 * Serves nodes from a stored list by position or name, each sharing ownership of the document.
 */
#include "xmlnodes.h"

#include "xmltext.h"

namespace Domkit
{
CXmlNodes::CXmlNodes(std::shared_ptr<pugi::xml_document> document, std::vector<pugi::xml_node> nodes)
    : m_document(std::move(document)), m_nodes(std::move(nodes))
{
}

int CXmlNodes::GetCount() const
{
    return m_nodes ? int(m_nodes->size()) : -1;
}

std::unique_ptr<CXmlNode> CXmlNodes::GetItem(int index) const
{
    // A null list has count -1, so every index is refused before the empty optional is
    // dereferenced.
    if (index < 0 || index >= GetCount())
        return std::make_unique<CXmlNode>();
    return std::make_unique<CXmlNode>(m_document, (*m_nodes)[std::size_t(index)]);
}

std::unique_ptr<CXmlNode> CXmlNodes::GetItemByName(const wxString& name) const
{
    for (int index = 0; index < GetCount(); ++index)
    {
        const pugi::xml_node node = (*m_nodes)[std::size_t(index)];
        // Unlike CXmlNode::GetChild, "item" does not match "v:item" here.
        if (detail::FromDom(node.name()) == name)
            return std::make_unique<CXmlNode>(m_document, node);
    }
    return std::make_unique<CXmlNode>();
}
} // namespace Domkit
