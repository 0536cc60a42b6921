/*
 * Reads and writes option fields as attributes of XML elements below one configuration node.
 * GetElements supplies the elements, and their attributes carry a read and a write function tied
 * to a field, made by Number, Choice or Color. Load and Save walk the same description, so an
 * option listed once is both restored and stored.
 */
#include "options.h"

#include "velkit/core/qvxconfig.h"

#include <algorithm>

namespace
{
constexpr const wchar_t* OPTIONS = L"options";
} // namespace

// The functions keep a reference to the field and the bare name pointer, so both must outlive the
// attribute. The default applies when the attribute is missing.
COptions::Attribute COptions::Number(const wchar_t* name, int& field, int readDefault)
{
    return {[name, &field, readDefault](const Domkit::CXmlNode& node)
            { field = node.GetAttribute(name, readDefault); },
            [name, &field](Domkit::CXmlNode& node) { node.SetAttribute(name, field); }};
}

COptions::Attribute COptions::Choice(const wchar_t* name, int& field, int readDefault, int last)
{
    Attribute choice = Number(name, field, readDefault);
    // Wraps the plain reader and limits its result: with last = 2 a stored 7 becomes 2 and a
    // stored -1 becomes 0. Writing is unchanged, and last must not be negative.
    choice.read = [readNumber = std::move(choice.read), &field, last](const Domkit::CXmlNode& node)
    {
        readNumber(node);
        field = std::clamp(field, 0, last);
    };
    return choice;
}

COptions::Attribute COptions::Color(const wchar_t* name, COLORREF& field, COLORREF readDefault)
{
    // The colour travels as an unsigned long in both directions.
    return {[name, &field, readDefault](const Domkit::CXmlNode& node)
            { field = COLORREF(node.GetAttribute(name, static_cast<unsigned long>(readDefault))); },
            [name, &field](Domkit::CXmlNode& node)
            { node.SetAttribute(name, static_cast<unsigned long>(field)); }};
}

void COptions::Load()
{
    const std::vector<Element> elements = GetElements();
    if (elements.empty())
        return;
    CQvxConfig config(nullptr, true);
    if (!config.Open())
        return;
    const auto options = config.GetNode(OPTIONS, false);
    for (const Element& element : elements)
    {
        // An absent element leaves the fields as they are: the initial values at start.
        const auto node = options->GetChild(element.name, false);
        if (node->IsNull())
            continue;
        // Unlike a missing element, a missing attribute in an existing element sets its field to
        // the read default.
        for (const Attribute& attribute : element.attributes)
            attribute.read(*node);
    }
    config.Close();
}

bool COptions::Save()
{
    const std::vector<Element> elements = GetElements();
    if (elements.empty())
        return true;
    CQvxConfig config(nullptr, false);
    if (!config.Open())
        return false;
    const auto options = config.GetNode(OPTIONS, true);
    for (const Element& element : elements)
    {
        const auto node = options->GetChild(element.name, true);
        // Clears the element's old child nodes before the current values are written.
        node->RemoveChildren();
        for (const Attribute& attribute : element.attributes)
            attribute.write(*node);
    }
    config.SetModified(true);
    // The result of closing is the result of saving, so callers learn of a failure at this last
    // step too.
    return config.Close();
}
