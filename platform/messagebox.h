#pragma once
// The application's message box, behind a seam so tests can give a person's answer.

#include <wx/string.h>

namespace platform
{
class MessageBox
{
public:
    virtual ~MessageBox() = default;
    // Shows the text modally under the application's name. style: wxOK, wxYES_NO, … with a
    // wxICON_… flag; the result is wxOK, wxYES, wxNO or wxCANCEL. UI thread only.
    virtual int Show(const wxString& text, long style) = 0;
    // The error sound (a search that found nothing); the real box rings the display's bell.
    virtual void Beep() {}
};

MessageBox& GetMessageBox();
// Tests install a message box of their own; nullptr restores the real one. The caller keeps
// ownership.
void SetMessageBox(MessageBox* messageBox);

// Shows the text through the installed message box and answers with the Windows code of the
// button chosen (windowids.h): IDOK, IDCANCEL, IDYES or IDNO; a box closed without a choice
// answers IDCANCEL. UI thread only.
int ShowMessageBox(const wxString& text, long style);
} // namespace platform
