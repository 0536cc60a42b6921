#pragma once
// The control operations that dialogs and property pages offer by control number: the program's
// numbers go through platform::WindowId, and a control that does not exist makes each operation do
// nothing (those with a result answer false). UI thread only.

#include "platform/text.h"

#include <wx/gdicmn.h>

class wxFont;
class wxWindow;

namespace KT::DlgItem
{
// The control with the number anywhere below the parent; null when there is none.
wxWindow* Find(const wxWindow* parent, int id);
// The control's rectangle in the parent's client coordinates.
bool GetRect(const wxWindow* parent, int id, wxRect& rect);
bool Enable(const wxWindow* parent, int id, bool enable);
// A text entry's value, any other control's label.
bool GetText(const wxWindow* parent, int id, CString& text);
bool SetText(const wxWindow* parent, int id, const wxString& text);
bool Show(const wxWindow* parent, int id, bool show);
// Gives the control the font and, when a text is given, that text.
void SetHeader(const wxWindow* parent, int id, const wxFont& font, const wchar_t* text);
} // namespace KT::DlgItem
