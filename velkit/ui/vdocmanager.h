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

    // Shows the open or save-as dialog (through the platform's file dialogs): the filter of the
    // template, or of every visible template in order, then all files; the template's, or else the
    // first template's, extension is the default. It starts in the working folder "$(.WorkingDir)"
    // when that names one. fileName is the proposed name on entry and the chosen path on return;
    // extraFlags are wxFD_ flags added to the dialog's own. True when the user chose a file.
    virtual bool DoPromptFileName(wxString& fileName, const wxString& title, long extraFlags, bool open,
                                  wxDocTemplate* docTemplate);

    wxDocTemplate* SelectDocumentPath(wxDocTemplate** templates, int noTemplates, wxString& path, long flags,
                                      bool save = false) override;
    wxDocTemplate* FindTemplateForPath(const wxString& path) override;
    // "Abfrage1", "Abfrage2", ... from the template of the document being created.
    wxString MakeNewDocumentName() override;
    // The recent-file list: the last eight files opened or saved.
    wxFileHistory* OnCreateFileHistory() override;

    // The save step before the program ends: every modified document, in the order they were
    // opened, is asked whether to save it (OnSaveModified) before any of them closes. False at the
    // first that cancels, every document left open and as it is. True when none cancelled; the
    // documents still modified then (answered No, or discarded by their own rule) are marked
    // unmodified, so that closing them asks nothing a second time.
    bool SaveAllModified();

    static constexpr size_t RECENT_FILES = 8;
};
