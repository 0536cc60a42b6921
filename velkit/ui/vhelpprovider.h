#pragma once
// Web help on F1, mixed into the framework's dialogs, property pages and sheets, views and the main
// frame. F1 on a top-level window that called BindF1 sends wxEVT_HELP to the window that has the
// key; the event rises through the parents to the nearest window bound to a provider (BindHelp),
// which opens exactly one address and ends the event there. UI thread only.

#include "platform/text.h"

class wxWindow;

class CVHelpProvider
{
public:
    // The macro F1 sets to the help title, and the documentation address.
    static constexpr const wchar_t* MAKRO_HELP_ID = L"$(.HelpContextID)";
    static constexpr const wchar_t* MAKRO_HELP_URL = L"$(.HelpURL)";

    CVHelpProvider() = default;
    CVHelpProvider(const CVHelpProvider&) {}
    CVHelpProvider& operator=(const CVHelpProvider&) { return *this; }
    virtual ~CVHelpProvider() = default;

    // Sets "$(.HelpContextID)" to the help title and opens the search page of "$(.Homepage)" for
    // it ("%s/?s=%s"), or the documentation address "$(.HelpURL)" when the title is empty. 1 when
    // the address was handed to the launcher; 0 after telling the user it could not be.
    virtual int CallHelpProvider();
    virtual CString GetHelpTitle() const = 0;

    // True when the text contains "$(.HelpContextID)".
    static bool IsValid(const wxString& text);

    // F1 on the top-level window (a key no control of it takes) asks for help from the window that
    // has the key.
    static void BindF1(wxWindow* topLevel);

protected:
    // wxEVT_HELP reaching the window opens this provider's help. The provider must outlive the
    // window's bindings (it owns the window, or the window is the provider).
    void BindHelp(wxWindow* window);
};
