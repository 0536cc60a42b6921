#include "messagebox.h"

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
MessageBox* g_messageBox = &g_wxMessageBox;
} // namespace

MessageBox& GetMessageBox()
{
    return *g_messageBox;
}

void SetMessageBox(MessageBox* messageBox)
{
    g_messageBox = messageBox ? messageBox : &g_wxMessageBox;
}
} // namespace platform
