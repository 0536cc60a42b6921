#include "messagebox.h"

#include "seam.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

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
        return wxMessageBox(text, caption, style);
    }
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
} // namespace platform
