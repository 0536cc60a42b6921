/*
 * Keeps the document's modified flag, its contents and its files in step with the editor of its
 * first CVSciView. Each operation looks the view up anew through GetView and copes with there
 * being none: the flag then stands alone, and opening or saving fails with a message.
 */
#include "vscidoc.h"

#include "vsciview.h"

#include "platform/messagebox.h"

#include <wx/utils.h>

wxIMPLEMENT_DYNAMIC_CLASS(CVSciDoc, CVDocument);

bool CVSciDoc::IsModified() const
{
    const CVSciView* view = GetView();
    return CVDocument::IsModified() || (view && view->GetCtrl() && view->GetCtrl()->GetModify());
}

void CVSciDoc::Modify(bool modified)
{
    CVDocument::Modify(modified);
    // Only clearing reaches the editor; a set flag needs no counterpart there, as IsModified
    // accepts either one.
    if (CVSciView* view = GetView(); !modified && view && view->GetCtrl())
        view->GetCtrl()->SetSavePoint();
}

bool CVSciDoc::DeleteContents()
{
    const bool done = CVDocument::DeleteContents();
    if (CVSciView* view = GetView())
    {
        wxBusyCursor wait;
        view->DeleteContents();
    }
    return done;
}

CVSciView* CVSciDoc::GetView() const
{
    for (wxView* view : GetViewsVector())
        if (auto* sciView = wxDynamicCast(view, CVSciView))
            return sciView;
    return nullptr;
}

bool CVSciDoc::DoOpenDocument(const wxString& file)
{
    CVSciView* view = GetView();
    // LoadFile appends to the editor, so the old text has to go first.
    DeleteContents();
    if (view && view->LoadFile(file))
        return true;
    platform::GetMessageBox().Show(wxString::Format(L"Die Datei \"%s\" konnte nicht gelesen werden.", file),
                                   wxOK | wxICON_ERROR);
    return false;
}

bool CVSciDoc::DoSaveDocument(const wxString& file)
{
    CVSciView* view = GetView();
    if (view && view->SaveFile(file))
        return true;
    platform::GetMessageBox().Show(
        wxString::Format(L"Die Datei \"%s\" konnte nicht gespeichert werden.", file), wxOK | wxICON_ERROR);
    return false;
}
