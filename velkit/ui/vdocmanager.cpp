#include "vdocmanager.h"

#include "vcommands.h"
#include "vmultidoctemplate.h"

#include "velkit/core/vmakros.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

namespace
{
constexpr const wchar_t* ALL_FILES_FILTER = L"Alle Dateien (*)|*";

bool HasFilter(const wxDocTemplate* docTemplate)
{
    return docTemplate->IsVisible() && !docTemplate->GetDescription().empty() &&
           !docTemplate->GetFileFilter().empty();
}
} // namespace

CVDocManager::CVDocManager()
{
    Bind(wxEVT_MENU, &wxDocManager::OnFileNew, this, ID_FILE_NEW);
    Bind(wxEVT_MENU, &wxDocManager::OnFileOpen, this, ID_FILE_OPEN);
    Bind(wxEVT_MENU, &wxDocManager::OnFileClose, this, ID_FILE_CLOSE);
    Bind(wxEVT_MENU, &wxDocManager::OnFileSave, this, ID_FILE_SAVE);
    Bind(wxEVT_MENU, &wxDocManager::OnFileSaveAs, this, ID_FILE_SAVE_AS);
    Bind(wxEVT_UPDATE_UI, &wxDocManager::OnUpdateFileNew, this, ID_FILE_NEW);
    Bind(wxEVT_UPDATE_UI, &wxDocManager::OnUpdateFileOpen, this, ID_FILE_OPEN);
    Bind(wxEVT_UPDATE_UI, &wxDocManager::OnUpdateDisableIfNoDoc, this, ID_FILE_CLOSE);
    Bind(wxEVT_UPDATE_UI, &wxDocManager::OnUpdateFileSave, this, ID_FILE_SAVE);
    Bind(wxEVT_UPDATE_UI, &wxDocManager::OnUpdateFileSaveAs, this, ID_FILE_SAVE_AS);
}

CVDocManager::FilePrompt CVDocManager::GetFilePrompt(wxDocTemplate* docTemplate) const
{
    FilePrompt prompt;
    wxDocTemplate* defaultTemplate = docTemplate;
    const auto addFilter = [&prompt](const wxDocTemplate* filtered)
    {
        if (!prompt.wildcard.empty())
            prompt.wildcard += L"|";
        prompt.wildcard += filtered->GetDescription() + L"|" + filtered->GetFileFilter();
    };
    if (docTemplate)
    {
        if (HasFilter(docTemplate))
            addFilter(docTemplate);
    }
    else
    {
        for (wxDocTemplate* each : GetTemplatesVector())
        {
            if (!defaultTemplate)
                defaultTemplate = each;
            if (HasFilter(each))
                addFilter(each);
        }
    }
    if (defaultTemplate)
        prompt.defaultExtension = defaultTemplate->GetDefaultExtension();
    prompt.wildcard += (prompt.wildcard.empty() ? L"" : L"|") + wxString(ALL_FILES_FILTER);

    const wxString folder = KT::MAKROS::Makro(L"$(.WorkingDir)");
    if (wxFileName::DirExists(folder))
        prompt.folder = folder;
    return prompt;
}

bool CVDocManager::DoPromptFileName(wxString& fileName, const wxString& title, long extraFlags, bool open,
                                    wxDocTemplate* docTemplate)
{
    const FilePrompt prompt = GetFilePrompt(docTemplate);
    const long style =
        (open ? wxFD_OPEN | wxFD_FILE_MUST_EXIST : wxFD_SAVE | wxFD_OVERWRITE_PROMPT) | extraFlags;
    wxFileDialog dialog(wxTheApp->GetTopWindow(), title, prompt.folder, wxFileName(fileName).GetFullName(),
                        prompt.wildcard, style);
    dialog.SetFilterIndex(prompt.filterIndex);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    fileName = dialog.GetPath();
    // A name typed without extension in a save-as prompt gets the template's.
    if (!open && !prompt.defaultExtension.empty() && wxFileName(fileName).GetExt().empty())
        fileName += L"." + prompt.defaultExtension;
    return true;
}

wxDocTemplate* CVDocManager::SelectDocumentPath(wxDocTemplate**, int, wxString& path, long, bool save)
{
    wxString chosen;
    if (!DoPromptFileName(chosen, save ? L"Speichern unter" : L"Öffnen", 0, !save, nullptr))
    {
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
    for (wxDocTemplate* each : GetTemplatesVector())
    {
        if (each->IsVisible())
            return each;
    }
    return nullptr;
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
