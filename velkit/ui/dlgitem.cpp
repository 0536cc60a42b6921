#include "dlgitem.h"

#include "platform/windowids.h"

#include <wx/textentry.h>
#include <wx/window.h>

namespace KT::DlgItem
{
wxWindow* Find(const wxWindow* parent, int id)
{
    return parent ? parent->FindWindow(platform::WindowId(id)) : nullptr;
}

bool GetRect(const wxWindow* parent, int id, wxRect& rect)
{
    const wxWindow* control = Find(parent, id);
    if (!control)
        return false;
    // Summed up through the parents, as screen positions are unknown before the dialog is shown.
    rect = control->GetRect();
    for (const wxWindow* window = control->GetParent(); window && window != parent;
         window = window->GetParent())
        rect.Offset(window->GetPosition() + window->GetClientAreaOrigin());
    return true;
}

bool Enable(const wxWindow* parent, int id, bool enable)
{
    wxWindow* control = Find(parent, id);
    if (!control)
        return false;
    control->Enable(enable);
    return true;
}

bool GetText(const wxWindow* parent, int id, CString& text)
{
    wxWindow* control = Find(parent, id);
    if (!control)
        return false;
    if (auto* entry = dynamic_cast<wxTextEntry*>(control))
        text = entry->GetValue();
    else
        text = control->GetLabel();
    return true;
}

bool SetText(const wxWindow* parent, int id, const wxString& text)
{
    wxWindow* control = Find(parent, id);
    if (!control)
        return false;
    if (auto* entry = dynamic_cast<wxTextEntry*>(control))
        entry->ChangeValue(text);
    else
        control->SetLabel(text);
    return true;
}

bool Show(const wxWindow* parent, int id, bool show)
{
    wxWindow* control = Find(parent, id);
    if (!control)
        return false;
    control->Show(show);
    return true;
}

void SetHeader(const wxWindow* parent, int id, const wxFont& font, const wchar_t* text)
{
    wxWindow* control = Find(parent, id);
    if (!control)
        return;
    control->SetFont(font);
    if (text)
        SetText(parent, id, text);
    control->Refresh();
}
} // namespace KT::DlgItem
