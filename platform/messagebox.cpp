/*
 * Shows a modal message through a replaceable box and translates the answer twice: the dialog's
 * button id becomes a wx flag, which ShowMessageBox turns into a Windows code. A click on Ja thus
 * travels as wxID_YES, wxYES and IDYES. A box installed by a test therefore has to answer in wx
 * flags, not in Windows codes.
 */
#include "messagebox.h"

#include "seam.h"
#include "windowids.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace platform
{
namespace
{
class WxMessageBox : public MessageBox
{
public:
    int Show(const wxString& text, long style) override
    {
        const wxString caption = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(L"Qorvex");
        wxMessageDialog dialog(nullptr, text, caption, style);
        // The toolkit labels its buttons in the desktop's language; the program speaks German.
        dialog.SetYesNoCancelLabels(L"Ja", L"Nein", L"Abbrechen");
        dialog.SetOKLabel(L"OK");
        switch (dialog.ShowModal())
        {
        case wxID_OK:
            return wxOK;
        case wxID_YES:
            return wxYES;
        case wxID_NO:
            return wxNO;
        default:
            return wxCANCEL;
        }
    }
    void Beep() override { wxBell(); }
};

WxMessageBox g_wxMessageBox;
constinit Seam<MessageBox> g_messageBox(g_wxMessageBox);
} // namespace

MessageBox& GetMessageBox()
{
    return g_messageBox.Get();
}

void SetMessageBox(MessageBox* messageBox)
{
    g_messageBox.Set(messageBox);
}

int ShowMessageBox(const wxString& text, long style)
{
    switch (GetMessageBox().Show(text, style))
    {
    case wxOK:
        return IDOK;
    case wxYES:
        return IDYES;
    case wxNO:
        return IDNO;
    // An answer other than the three flags above, from whichever box is installed, counts as a
    // cancel.
    default:
        return IDCANCEL;
    }
}
} // namespace platform
