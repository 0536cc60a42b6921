#pragma once
// The document manager of the program: the open and save-as prompts start in the working folder
// "$(.WorkingDir)" and offer the filters of the templates followed by all files; a file that no
// template claims by its extension is opened with the first template. It answers the standard file
// commands (vcommands.h). UI thread only.

#include "platform/text.h"

#include <wx/docview.h>

class CVDocManager : public wxDocManager
{
public:
    CVDocManager();

    // What a file prompt shows: filters as a wildcard ("name|*.qsl|Alle Dateien (*)|*"), the
    // default extension without its dot, the filter selected at first, and the folder it starts in
    // (empty when "$(.WorkingDir)" names no folder).
    struct FilePrompt
    {
        wxString wildcard;
        wxString defaultExtension;
        int filterIndex = 0;
        wxString folder;
    };
    // With a template its filter only, else the filters of every visible template in order; the
    // given or else the first template gives the default extension.
    FilePrompt GetFilePrompt(wxDocTemplate* docTemplate) const;

    // Shows the open or save-as dialog; fileName is the proposed name on entry and the chosen path
    // on return. extraFlags are wxFD_ flags added to the dialog's own. True when the user chose OK.
    virtual bool DoPromptFileName(wxString& fileName, const wxString& title, long extraFlags, bool open,
                                  wxDocTemplate* docTemplate);

    wxDocTemplate* SelectDocumentPath(wxDocTemplate** templates, int noTemplates, wxString& path, long flags,
                                      bool save = false) override;
    wxDocTemplate* FindTemplateForPath(const wxString& path) override;
    // "Abfrage1", "Abfrage2", ... from the template of the document being created.
    wxString MakeNewDocumentName() override;
};
