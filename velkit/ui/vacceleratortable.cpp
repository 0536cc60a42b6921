/*
 * Looks up keys by command and renders them for the toolkit's accelerator table, for menu labels
 * and as German text. The order of the entries matters, because the lookup stops at a command's
 * first one. Entries hold program numbers, so window ids are translated where the table is
 * exported and where menu items are read.
 */
#include "vacceleratortable.h"

#include "platform/windowids.h"

#include <wx/menu.h>

#include <algorithm>

namespace
{
struct KeyName
{
    int keyCode;
    const wchar_t* name;
};

// Names of the keys as a German keyboard labels them.
constexpr KeyName KEY_NAMES[] = {
    {WXK_BACK, L"Rücktaste"},    {WXK_TAB, L"Tab"},          {WXK_RETURN, L"Eingabe"},
    {WXK_ESCAPE, L"Esc"},        {WXK_SPACE, L"Leertaste"},  {WXK_DELETE, L"Entf"},
    {WXK_INSERT, L"Einfg"},      {WXK_HOME, L"Pos1"},        {WXK_END, L"Ende"},
    {WXK_PAGEUP, L"Bild-auf"},   {WXK_PAGEDOWN, L"Bild-ab"}, {WXK_LEFT, L"Nach-links"},
    {WXK_RIGHT, L"Nach-rechts"}, {WXK_UP, L"Nach-oben"},     {WXK_DOWN, L"Nach-unten"},
};

void ApplyToMenu(const CVAcceleratorTable& table, wxMenu& menu)
{
    for (wxMenuItem* item : menu.GetMenuItems())
    {
        // An item that opens a submenu keeps its own label; only the items below it are looked up.
        if (wxMenu* subMenu = item->GetSubMenu())
            ApplyToMenu(table, *subMenu);
        else if (const int command = platform::ProgramId(item->GetId());
                 !item->IsSeparator() && table.FindDefault(command))
            item->SetItemLabel(table.MenuLabel(command, item->GetItemLabel()));
    }
}
} // namespace

const CVAcceleratorTable::Entry* CVAcceleratorTable::FindDefault(int command) const
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [command](const Entry& entry) { return entry.command == command; });
    // Points into the vector, so adding an entry may leave it dangling.
    return found == m_entries.end() ? nullptr : &*found;
}

void CVAcceleratorTable::AddUnlessTaken(int flags, int keyCode, int command)
{
    // Flags must match exactly: Ctrl+N does not block Ctrl+Shift+N. The command is not compared,
    // so a repeated entry is dropped as well.
    if (std::none_of(m_entries.begin(), m_entries.end(),
                     [flags, keyCode](const Entry& entry)
                     { return entry.flags == flags && entry.keyCode == keyCode; }))
        Add(flags, keyCode, command);
}

wxAcceleratorTable CVAcceleratorTable::ToAcceleratorTable() const
{
    std::vector<wxAcceleratorEntry> entries;
    entries.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        entries.emplace_back(entry.flags, entry.keyCode, platform::WindowId(entry.command));
    return wxAcceleratorTable(static_cast<int>(entries.size()), entries.data());
}

wxString CVAcceleratorTable::MenuLabel(int command, const wxString& label) const
{
    // Cutting at the tab lets the label be rewritten repeatedly without piling up keys.
    const wxString text = label.BeforeFirst(L'\t');
    const Entry* entry = FindDefault(command);
    if (!entry)
        return text;
    // The raw string keeps the untranslated key names, whatever the interface language; KeyText
    // makes the German ones.
    return text + L"\t" + wxAcceleratorEntry(entry->flags, entry->keyCode).ToRawString();
}

void CVAcceleratorTable::ApplyToMenuBar(wxMenuBar& menuBar) const
{
    for (size_t i = 0; i < menuBar.GetMenuCount(); ++i)
        ApplyToMenu(*this, *menuBar.GetMenu(i));
}

wxString CVAcceleratorTable::KeyText(const Entry& entry)
{
    wxString text;
    if (entry.flags & wxACCEL_CTRL)
        text += L"Strg+";
    if (entry.flags & wxACCEL_SHIFT)
        text += L"Umschalt+";
    if (entry.flags & wxACCEL_ALT)
        text += L"Alt+";

    // The function key codes are consecutive, so WXK_F2 gives 1 + 1, "F2".
    if (entry.keyCode >= WXK_F1 && entry.keyCode <= WXK_F24)
        return text + wxString::Format(L"F%d", entry.keyCode - WXK_F1 + 1);
    for (const KeyName& key : KEY_NAMES)
    {
        if (key.keyCode == entry.keyCode)
            return text + key.name;
    }
    // Strictly between space (32) and delete (127) a key code is its own ASCII character; the two
    // bounds were already named by the table above.
    if (entry.keyCode > WXK_SPACE && entry.keyCode < WXK_DELETE)
        return text + wxString(static_cast<wchar_t>(entry.keyCode)).Upper();
    // Keys without a German name of their own keep the name the toolkit gives them.
    return text + wxAcceleratorEntry(wxACCEL_NORMAL, entry.keyCode).ToRawString();
}
