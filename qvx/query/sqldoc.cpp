/*
 * Gives a query document its data source, decides what happens to unsaved text on closing, and
 * writes the file. A created or opened document takes the application's active data source through
 * SetDSN. On closing, OnSaveModified picks between asking, saving and discarding and may go on to
 * Save, which hands over to SaveAs where the present path cannot serve.
 */
#include "sqldoc.h"

#include "sqlview.h"

#include "shell/appservices.h"
#include "shell/optionsmanager.h"
#include "shell/qorvexapp.h"

#include "velkit/core/vreport.h"
#include "velkit/ui/vdocmanager.h"

#include "platform/messagebox.h"
#include "platform/windowids.h"

#include <wx/filename.h>

wxIMPLEMENT_DYNAMIC_CLASS(CSQLDoc, CVSciDoc);

namespace
{
CVDSN ActiveDSN()
{
    const CQorvexApp* app = CQorvexApp::Get();
    return app ? app->GetActiveDSN() : CVDSN();
}
} // namespace

bool CSQLDoc::OnNewDocument()
{
    if (!CVSciDoc::OnNewDocument())
        return false;
    TakeActiveDSN();
    return true;
}

bool CSQLDoc::OnOpenDocument(const wxString& file)
{
    if (!CVSciDoc::OnOpenDocument(file))
        return false;
    TakeActiveDSN();
    return true;
}

void CSQLDoc::TakeActiveDSN()
{
    // The view, made before this step, took the active data source already (without one, the first
    // its combo offers): only a change reaches it, as each rebuilds its keyword lists.
    if (const CVDSN active = ActiveDSN(); active.IsValid())
        SetDSN(active, true);
}

wxString CSQLDoc::GetNameForQuestion() const
{
    if (!GetFilename().empty())
        return GetFilename();
    // The name the window shows ("Abfrage1"), else the framework's name for an untitled document.
    return GetUserReadableName();
}

bool CSQLDoc::OnSaveModified()
{
    if (!IsModified())
        return true;
    const CQorvexApp* app = CQorvexApp::Get();
    int mode = AppServices::GetOptions().LogInOut.SaveDocuments;
    // Saving without a question needs a path: mode 1 on an untitled document becomes 0, so the
    // person is asked first.
    if (mode == 1 && GetFilename().empty())
        mode = 0;
    // Tested last, so that the exit flag overrides both the option and the change to 0 above.
    if (app && app->m_bScriptExit)
        mode = 2;
    if (mode == 2)
        return true;
    if (mode != 1)
    {
        const int answer =
            platform::ShowMessageBox(FormatString(L"Änderungen in %s speichern?", GetNameForQuestion()),
                                     wxYES_NO | wxCANCEL | wxICON_QUESTION);
        if (answer == platform::IDCANCEL)
            return false;
        if (answer == platform::IDNO)
            return true;
    }
    // A save that fails or is cancelled in the dialog answers false, which stops the close.
    return Save();
}

bool CSQLDoc::Save()
{
    const wxString path = GetFilename();
    if (path.empty() || !GetDocumentSaved() || !wxFileName::FileExists(path) ||
        !wxFileName::IsFileWritable(path))
        return SaveAs();
    return OnSaveDocument(path);
}

bool CSQLDoc::SaveAs()
{
    auto* manager = wxDynamicCast(GetDocumentManager(), CVDocManager);
    if (!manager)
        return false;
    wxString path = GetFilename().empty() ? GetTitle() : GetFilename();
    if (!manager->DoPromptFileName(path, L"Speichern unter", 0, false, GetDocumentTemplate()))
        return false;
    if (!OnSaveDocument(path))
        return false;
    // Set before the path, because SetFilename with true tells the views, which can then read the
    // new title.
    SetTitle(wxFileName(path).GetFullName());
    SetFilename(path, true);
    manager->AddFileToHistory(path);
    return true;
}

void CSQLDoc::SetDSN(const CVDSN& dsn, bool notify)
{
    if (dsn == m_DSN)
        return;
    // Stored before the views are told, since OnSelectDSN rebuilds the keyword lists from the
    // database of GetDSN.
    m_DSN = dsn;
    if (!notify)
        return;
    for (wxView* view : GetViewsVector())
    {
        if (auto* sqlView = wxDynamicCast(view, CSQLView))
            sqlView->OnSelectDSN(&m_DSN);
    }
}

void CSQLDoc::SetText(const CString& text, bool notify, bool run)
{
    // The comparison is with the text handed over last, not with what the editor holds now; a
    // repeated text starts no run either.
    if (text.empty() || text == m_strText)
        return;
    m_strText = text;
    if (!notify)
        return;
    for (wxView* view : GetViewsVector())
    {
        if (auto* sqlView = wxDynamicCast(view, CSQLView))
            sqlView->SetText(text, run);
    }
}
