/*
 * Checks how a table of keys and commands turns into text and lookups. KeyText writes a key in
 * German for the reader, while MenuLabel writes it in English after a tab, the form in which
 * wxWidgets reads accelerators from menu labels. The order of entries matters: a command may have
 * several keys, and the first one is its default.
 */
#include "velkit/ui/vacceleratortable.h"

#include <gtest/gtest.h>

TEST(AcceleratorTable, KeysReadInGerman)
{
    const struct
    {
        int flags;
        int key;
        const wchar_t* text;
    } cases[] = {
        {wxACCEL_CTRL, 'N', L"Strg+N"},
        {wxACCEL_CTRL | wxACCEL_SHIFT, WXK_F2, L"Strg+Umschalt+F2"},
        {wxACCEL_ALT, WXK_BACK, L"Alt+Rücktaste"},
        {wxACCEL_SHIFT, WXK_DELETE, L"Umschalt+Entf"},
        {wxACCEL_CTRL, WXK_INSERT, L"Strg+Einfg"},
        {wxACCEL_CTRL, WXK_SPACE, L"Strg+Leertaste"},
        {wxACCEL_CTRL, WXK_HOME, L"Strg+Pos1"},
        {wxACCEL_ALT, WXK_RETURN, L"Alt+Eingabe"},
        {wxACCEL_ALT, '2', L"Alt+2"},
        {wxACCEL_ALT, WXK_F11, L"Alt+F11"},
        {wxACCEL_NORMAL, WXK_F5, L"F5"},
    };
    for (const auto& c : cases)
    {
        // The last member of each entry is a command number that has no influence on the text.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CVAcceleratorTable::KeyText({c.flags, c.key, 1}), c.text);
    }
}

TEST(AcceleratorTable, FirstKeyOfACommandIsItsDefault)
{
    const CVAcceleratorTable table{
        {wxACCEL_CTRL, 'Z', 57643},
        {wxACCEL_ALT, WXK_BACK, 57643},
        {wxACCEL_NORMAL, WXK_F5, 32774},
    };
    ASSERT_NE(table.FindDefault(57643), nullptr);
    // 57643 has two keys; Ctrl+Z stands before Alt+Backspace and therefore wins.
    EXPECT_EQ(table.FindDefault(57643)->keyCode, 'Z');
    EXPECT_EQ(table.FindDefault(1), nullptr);

    EXPECT_EQ(table.MenuLabel(57643, L"&Rückgängig"), L"&Rückgängig\tCtrl+Z");
    EXPECT_EQ(table.MenuLabel(32774, L"&Ausführen\tCtrl+R"), L"&Ausführen\tF5")
        << "the table's key replaces another";
    // A command without a key in the table loses the key its label came with, so a menu can't
    // promise a shortcut that does nothing.
    EXPECT_EQ(table.MenuLabel(1, L"&Ohne\tCtrl+Q"), L"&Ohne");
    EXPECT_EQ(table.ToAcceleratorTable().IsOk(), true);
}

// A key the table gives to a command stays that command's: a key added only where it is free is
// left out when taken, with or without its modifiers, and added where it is free.
TEST(AcceleratorTable, KeyAddedUnlessTakenLeavesATakenKeyToItsCommand)
{
    CVAcceleratorTable table{{wxACCEL_CTRL, WXK_TAB, 57643}};
    table.AddUnlessTaken(wxACCEL_CTRL, WXK_TAB, 33041);
    // Shift makes this a different key from Ctrl+Tab, so it is free and gets added.
    table.AddUnlessTaken(wxACCEL_CTRL | wxACCEL_SHIFT, WXK_TAB, 33042);
    table.AddUnlessTaken(wxACCEL_CTRL, WXK_F6, 33041);
    // One entry from the start plus Ctrl+Shift+Tab and Ctrl+F6; the refused Ctrl+Tab adds none.
    ASSERT_EQ(table.GetEntries().size(), 3u);
    EXPECT_EQ(table.GetEntries()[0].command, 57643);
    ASSERT_NE(table.FindDefault(33041), nullptr);
    EXPECT_EQ(table.FindDefault(33041)->keyCode, WXK_F6) << "Ctrl+Tab stays with the command that had it";
    ASSERT_NE(table.FindDefault(33042), nullptr);
    EXPECT_EQ(table.FindDefault(33042)->flags, wxACCEL_CTRL | wxACCEL_SHIFT);
}
