/*
 * Connects the program's file commands to the wxWidgets document framework and replaces its path
 * prompt, template choice and document naming. SelectDocumentPath joins the two steps of opening:
 * DoPromptFileName yields a path, then FindTemplateForPath the template that handles it. The lists
 * of documents and templates live in the base class and are fetched again on each call.
 */
#include "vdocmanager.h"

#include "vmultidoctemplate.h"

#include "velkit/core/vcommands.h"
#include "velkit/core/vmakros.h"

#include "platform/filedialogs.h"
#include "platform/windowids.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filehistory.h>
#include <wx/filename.h>

namespace
{
constexpr const wchar_t* ALL_FILES_FILTER = L"Alle Dateien (*)|*";

// The dialog pairs descriptions and patterns by position, so a template that lacks either one is
// left out.
bool HasFilter(const wxDocTemplate* docTemplate)
{
    return docTemplate->IsVisible() && !docTemplate->GetDescription().empty() &&
           !docTemplate->GetFileFilter().empty();
}
} // namespace

CVDocManager::CVDocManager() : wxDocManager(0, false)
{
    // Initialised here rather than by the base, so the base calls this class's OnCreateFileHistory.
    Initialize();
    using platform::WindowId;
    // The base class's event table answers wxWidgets' stock ids; these bindings attach the same
    // handlers to the program's own command numbers, converted by WindowId.
    Bind(wxEVT_MENU, &wxDocManager::OnFileNew, this, WindowId(ID_FILE_NEW));
    Bind(wxEVT_MENU, &wxDocManager::OnFileOpen, this, WindowId(ID_FILE_OPEN));
    Bind(wxEVT_MENU, &wxDocManager::OnFileClose, this, WindowId(ID_FILE_CLOSE));
    Bind(wxEVT_MENU, &wxDocManager::OnFileSave, this, WindowId(ID_FILE_SAVE));
    Bind(wxEVT_MENU, &wxDocManager::OnFileSaveAs, this, WindowId(ID_FILE_SAVE_AS));
    Bind(wxEVT_UPDATE_UI, &wxDocManager::OnUpdateFileNew, this, WindowId(ID_FILE_NEW));
    Bind(wxEVT_UPDATE_UI, &wxDocManager::OnUpdateFileOpen, this, WindowId(ID_FILE_OPEN));
    Bind(wxEVT_UPDATE_UI, &wxDocManager::OnUpdateDisableIfNoDoc, this, WindowId(ID_FILE_CLOSE));
    Bind(wxEVT_UPDATE_UI, &wxDocManager::OnUpdateFileSave, this, WindowId(ID_FILE_SAVE));
    Bind(wxEVT_UPDATE_UI, &wxDocManager::OnUpdateFileSaveAs, this, WindowId(ID_FILE_SAVE_AS));
}

wxFileHistory* CVDocManager::OnCreateFileHistory()
{
    return new wxFileHistory(RECENT_FILES);
}

bool CVDocManager::DoPromptFileName(wxString& fileName, const wxString& title, long extraFlags, bool open,
                                    wxDocTemplate* docTemplate)
{
    platform::FileRequest request;
    request.save = !open;
    request.title = title;
    // Only the name part is proposed, "a.sql" for "C:\data\a.sql"; the folder is set separately
    // below.
    request.name = wxFileName(fileName).GetFullName();
    request.style = (open ? wxFD_FILE_MUST_EXIST : wxFD_OVERWRITE_PROMPT) | extraFlags;

    wxDocTemplate* defaultTemplate = docTemplate;
    const auto addFilter = [&request](const wxDocTemplate* filtered)
    {
        // Each entry ends with "|", so ALL_FILES_FILTER can follow directly: "Abfrage" with
        // "*.sql" gives "Abfrage|*.sql|Alle Dateien (*)|*".
        if (HasFilter(filtered))
            request.wildcard += filtered->GetDescription() + L"|" + filtered->GetFileFilter() + L"|";
    };
    if (docTemplate)
        addFilter(docTemplate);
    else
    {
        for (wxDocTemplate* each : GetTemplatesVector())
        {
            // The first template supplies the default extension even when it is invisible and adds
            // no filter.
            if (!defaultTemplate)
                defaultTemplate = each;
            addFilter(each);
        }
    }
    request.wildcard += ALL_FILES_FILTER;

    const wxString folder = KT::MAKROS::Makro(L"$(.WorkingDir)");
    if (wxFileName::DirExists(folder))
        request.folder = folder;

    wxString chosen;
    if (!platform::GetFileDialogs().ChooseFile(wxTheApp->GetTopWindow(), request, chosen))
        return false;
    // A name typed without extension in a save-as prompt gets the template's.
    const wxString extension = defaultTemplate ? defaultTemplate->GetDefaultExtension() : wxString();
    // With the default extension "sql", "report" becomes "report.sql", while "report.txt" stays as
    // typed.
    if (!open && !extension.empty() && wxFileName(chosen).GetExt().empty())
        chosen += L"." + extension;
    fileName = chosen;
    return true;
}

wxDocTemplate* CVDocManager::SelectDocumentPath(wxDocTemplate**, int, wxString& path, long, bool save)
{
    wxString chosen;
    if (!DoPromptFileName(chosen, save ? L"Speichern unter" : L"Öffnen", 0, !save, nullptr))
    {
        // A cancel leaves no earlier path behind for the caller to use.
        path.clear();
        return nullptr;
    }
    path = chosen;
    return FindTemplateForPath(path);
}

wxDocTemplate* CVDocManager::FindTemplateForPath(const wxString& path)
{
    if (wxDocTemplate* matching = wxDocManager::FindTemplateForPath(path))
        return matching;
    // An unclaimed path falls to the first visible template; the result is null only when there is
    // none.
    for (wxDocTemplate* each : GetTemplatesVector())
    {
        if (each->IsVisible())
            return each;
    }
    return nullptr;
}

bool CVDocManager::SaveAllModified()
{
    const wxDocVector documents = GetDocumentsVector();
    for (wxDocument* document : documents)
    {
        if (document->IsModified() && !document->OnSaveModified())
            return false;
    }
    // This pass waits until nobody has cancelled: if A was saved, B answered No and C cancelled, B
    // must still count as modified. Without the cancel, B's flag is cleared here.
    for (wxDocument* document : documents)
    {
        if (document->IsModified())
            document->Modify(false);
    }
    return true;
}

wxString CVDocManager::MakeNewDocumentName()
{
    // The document being created is the one added last; its template names it.
    const wxDocVector documents = GetDocumentsVector();
    if (!documents.empty())
    {
        if (auto* docTemplate = wxDynamicCast(documents.back()->GetDocumentTemplate(), CVMultiDocTemplate))
            return docTemplate->MakeUntitledName();
    }
    return wxDocManager::MakeNewDocumentName();
}
