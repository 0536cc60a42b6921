#pragma once
// The one table from commands to keys. A frame's keyboard accelerators, its menu labels and the
// toolbar tooltips all read it, so a key shown anywhere is the key that works. A command may have
// several keys; its first one is its default, the one that menus and tooltips show.

#include <wx/accel.h>
#include <wx/string.h>

#include <initializer_list>
#include <vector>

class wxMenuBar;

class CVAcceleratorTable
{
public:
    struct Entry
    {
        int flags;   // wxACCEL_CTRL, wxACCEL_SHIFT, wxACCEL_ALT, or wxACCEL_NORMAL
        int keyCode; // an upper-case letter, a digit or a WXK_ code
        int command; // the program's number (platform/windowids.h turns it into the window id)
    };

    CVAcceleratorTable() = default;
    CVAcceleratorTable(std::initializer_list<Entry> entries) : m_entries(entries) {}

    void Add(int flags, int keyCode, int command) { m_entries.push_back({flags, keyCode, command}); }
    // Adds the key for the command unless another entry holds the key already: a key the table
    // gives to a command stays that command's.
    void AddUnlessTaken(int flags, int keyCode, int command);
    const std::vector<Entry>& GetEntries() const { return m_entries; }
    bool IsEmpty() const { return m_entries.empty(); }

    // The command's default key; null when the command has none.
    const Entry* FindDefault(int command) const;

    wxAcceleratorTable ToAcceleratorTable() const;
    // The label followed by a tab and the default key in the form the menu understands
    // ("&Neu\tCtrl+N"); the label alone for a command without a key. A key already in the label
    // is replaced.
    wxString MenuLabel(int command, const wxString& label) const;
    // Rewrites the label of every item of the bar whose command has a key (items carry window ids).
    void ApplyToMenuBar(wxMenuBar& menuBar) const;

    // The key as the user reads it, in German: "Strg+Umschalt+F2", "Alt+Rücktaste".
    static wxString KeyText(const Entry& entry);

private:
    std::vector<Entry> m_entries;
};
