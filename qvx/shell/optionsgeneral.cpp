/*
 * Moves the program's folders between fields, macros and the "option" elements of the
 * configuration file. The base's way of naming elements does not fit, as all folders share one
 * element name and differ by attribute, so Load and Save walk the children of "options"
 * themselves. Both recognise a folder through FolderOf and the table FOLDERS; a new folder needs a
 * field and a row there. Load also sets the macros, Save leaves them alone.
 */
#include "optionsgeneral.h"

#include "velkit/core/qvxconfig.h"
#include "velkit/core/vmakros.h"

#include <array>

namespace
{
struct Folder
{
    const wchar_t* name;
    const wchar_t* macro;
    // A pointer to member, so one constant table serves every object of the class.
    CString COptionsGeneral::*field;
};

// In the order in which missing elements are appended.
constexpr std::array<Folder, 3> FOLDERS = {{{L"WorkingDir", L".WorkingDir", &COptionsGeneral::WorkingDir},
                                            {L"MediaDir", L".MediaDir", &COptionsGeneral::MediaDir},
                                            {L"PluginDir", L".PluginDir", &COptionsGeneral::PluginDir}}};

constexpr const wchar_t* OPTION = L"option";

// The folder an "option" element names, or null.
const Folder* FolderOf(const Domkit::CXmlNode& node)
{
    if (node.GetName() != OPTION)
        return nullptr;
    // Compared without case: "mediadir" finds MediaDir. An unknown or missing name gives null, and
    // both callers pass over the element.
    const CString name = node.GetAttribute(L"name", L"");
    for (const Folder& folder : FOLDERS)
        if (platform::EqualsNoCase(name, folder.name))
            return &folder;
    return nullptr;
}
} // namespace

void COptionsGeneral::Load()
{
    // Writable, so that a missing file is created with its root on closing.
    CQvxConfig config(nullptr, false);
    // Fields and macros stay as they are when the file cannot be opened.
    if (!config.Open())
        return;
    const auto options = config.GetNode(L"options", false);
    const auto children = options->GetChildren();
    for (int i = 0; i < children->GetCount(); ++i)
    {
        const auto node = children->GetItem(i);
        if (const Folder* folder = FolderOf(*node))
        {
            this->*folder->field = node->GetValue();
            // A path's backslashes are no escapes.
            KT::MAKROS::SetMakroText(folder->macro, this->*folder->field);
        }
    }
    config.Close();
}

bool COptionsGeneral::Save()
{
    CQvxConfig config(nullptr, false);
    if (!config.Open())
        return false;
    const auto options = config.GetNode(L"options", true);
    std::array<bool, FOLDERS.size()> found{};
    const auto children = options->GetChildren();
    for (int i = 0; i < children->GetCount(); ++i)
    {
        const auto node = children->GetItem(i);
        if (const Folder* folder = FolderOf(*node))
        {
            // Every element with the name gets the value, so with duplicates the last one, which
            // Load lets win, agrees too.
            node->SetValue(this->*folder->field);
            // The pointer leads into FOLDERS, so the difference is the row: 1 for MediaDir.
            found[folder - FOLDERS.data()] = true;
        }
    }
    for (size_t i = 0; i < FOLDERS.size(); ++i)
    {
        if (found[i])
            continue;
        // A file that names only WorkingDir gains MediaDir and PluginDir, in this order.
        const auto node = options->NewChild(OPTION);
        node->SetAttribute(L"name", FOLDERS[i].name);
        node->SetValue(this->*FOLDERS[i].field);
    }
    config.SetModified(true);
    return config.Close();
}
