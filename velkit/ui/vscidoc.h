#pragma once
// The framework's editor document: its text lives in the editor of its CVSciView, which loads and
// saves it. Modified is the document's own flag or the editor's modify state; clearing it marks
// the editor's save point. UI thread only.

#include "vdocument.h"

class CVSciView;

class CVSciDoc : public CVDocument
{
    wxDECLARE_DYNAMIC_CLASS(CVSciDoc);

public:
    CVSciDoc() = default;

    bool IsModified() const override;
    void Modify(bool modified) override;
    // Empties the editor and its undo buffer (under a wait cursor).
    bool DeleteContents() override;

    // The document's first view that is a CVSciView, or null.
    virtual CVSciView* GetView() const;

protected:
    // The editor is emptied and the file's bytes loaded as they are; false, after telling the user,
    // when there is no editor view or the file cannot be read.
    bool DoOpenDocument(const wxString& file) override;
    // False, after telling the user, when there is no editor view or the file cannot be written
    // (a read-only file is never replaced).
    bool DoSaveDocument(const wxString& file) override;
};
