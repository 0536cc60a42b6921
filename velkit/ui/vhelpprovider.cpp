#include "vhelpprovider.h"

#include "platform/launcher.h"
#include "platform/messagebox.h"
#include "velkit/core/vmakros.h"
#include "velkit/core/vreport.h"

#include <wx/cshelp.h>
#include <wx/window.h>

#include <cctype>

namespace
{
// The title is a query value: everything but unreserved characters and "/" is percent-encoded,
// so a title cannot add parameters or a fragment to the address.
CString EncodeQueryValue(const wxString& text)
{
    CString encoded;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    for (size_t i = 0; i < utf8.length(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(utf8.data()[i]);
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/')
            encoded += wxUniChar(c);
        else
            encoded += wxString::Format(L"%%%02X", unsigned(c));
    }
    return encoded;
}

CString HelpAddress(const CString& title)
{
    if (title.empty())
        return KT::MAKROS::Makro(CVHelpProvider::MAKRO_HELP_URL);
    return FormatString(L"%s/?s=%s", KT::MAKROS::Makro(L"$(.Homepage)"), EncodeQueryValue(title));
}
} // namespace

int CVHelpProvider::CallHelpProvider()
{
    const CString title = GetHelpTitle();
    // A caption is no script text: its backslashes stay as they are.
    KT::MAKROS::SetMakroText(MAKRO_HELP_ID, title);
    if (platform::GetLauncher().OpenUrl(HelpAddress(title)))
        return 1;
    platform::ShowMessageBox(L"Die Hilfe konnte nicht gestartet werden.", wxOK | wxICON_ERROR);
    return 0;
}

bool CVHelpProvider::IsValid(const wxString& text)
{
    return text.Contains(MAKRO_HELP_ID);
}

void CVHelpProvider::BindF1(wxWindow* topLevel)
{
    topLevel->Bind(wxEVT_CHAR_HOOK,
                   [topLevel](wxKeyEvent& event)
                   {
                       if (event.GetKeyCode() != WXK_F1 || event.HasAnyModifiers())
                       {
                           event.Skip();
                           return;
                       }
                       auto* origin = dynamic_cast<wxWindow*>(event.GetEventObject());
                       if (!origin || wxGetTopLevelParent(origin) != topLevel)
                           origin = topLevel;
                       wxHelpEvent help(wxEVT_HELP, origin->GetId(), wxDefaultPosition,
                                        wxHelpEvent::Origin_Keyboard);
                       help.SetEventObject(origin);
                       origin->HandleWindowEvent(help);
                   });
}

void CVHelpProvider::BindHelp(wxWindow* window)
{
    // Not skipped: the nearest provider answers, the windows behind it open nothing more.
    window->Bind(wxEVT_HELP, [this](wxHelpEvent&) { CallHelpProvider(); });
}
