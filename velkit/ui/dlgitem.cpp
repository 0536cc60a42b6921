/*
 * Each operation looks its control up by number through Find, most of them by way of OnControl,
 * which turns a missing control into false and otherwise runs the given action once. Text goes
 * through wxTextEntry where the control has that interface and through the label where it does
 * not.
 */
#include "dlgitem.h"

#include "platform/windowids.h"

#include <wx/textentry.h>
#include <wx/window.h>

namespace KT::DlgItem
{
namespace
{
template <typename Action> bool OnControl(const wxWindow* parent, int id, Action&& action)
{
    wxWindow* control = Find(parent, id);
    if (!control)
        return false;
    action(*control);
    return true;
}
} // namespace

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
    // The walk ends below the parent, whose own position does not count. A button at (10, 20) in a
    // panel at (100, 50) gives (110, 70) when the panel's client origin is (0, 0).
    for (const wxWindow* window = control->GetParent(); window && window != parent;
         window = window->GetParent())
        rect.Offset(window->GetPosition() + window->GetClientAreaOrigin());
    return true;
}

bool Enable(const wxWindow* parent, int id, bool enable)
{
    return OnControl(parent, id, [enable](wxWindow& control) { control.Enable(enable); });
}

bool GetText(const wxWindow* parent, int id, CString& text)
{
    return OnControl(parent, id,
                     [&text](wxWindow& control)
                     {
                         auto* entry = dynamic_cast<wxTextEntry*>(&control);
                         text = entry ? entry->GetValue() : control.GetLabel();
                     });
}

bool SetText(const wxWindow* parent, int id, const wxString& text)
{
    return OnControl(parent, id,
                     [&text](wxWindow& control)
                     {
                         // ChangeValue sends no text event, as SetValue would, so filling a field
                         // from code does not run the handlers meant for typing.
                         if (auto* entry = dynamic_cast<wxTextEntry*>(&control))
                             entry->ChangeValue(text);
                         else
                             control.SetLabel(text);
                     });
}

bool Show(const wxWindow* parent, int id, bool show)
{
    return OnControl(parent, id, [show](wxWindow& control) { control.Show(show); });
}

void SetHeader(const wxWindow* parent, int id, const wxFont& font, const wchar_t* text)
{
    OnControl(parent, id,
              [&](wxWindow& control)
              {
                  control.SetFont(font);
                  // A null text keeps the present one and changes only the font.
                  if (text)
                      SetText(parent, id, text);
                  control.Refresh();
              });
}
} // namespace KT::DlgItem
