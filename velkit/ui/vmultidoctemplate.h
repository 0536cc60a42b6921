#pragma once
// A document type of the program: document, child frame and view classes with the document string
// that names them. Creating a view first creates the child frame, then the view inside it, and then
// gives the frame its initial update. UI thread only; the document manager owns its templates.

#include "platform/text.h"

#include <wx/docview.h>

class CVMultiDocTemplate : public wxDocTemplate
{
public:
    // Parts of the document string, separated by '\n' in this order.
    enum DocStringIndex
    {
        windowTitle,
        docName,     // base of new documents' names: "Abfrage" gives "Abfrage1", "Abfrage2", ...
        fileNewName, // name of the type where a list of document types is shown
        filterName,  // file dialog filter name, "QVX-SL Skript-Dateien (*.qsl)"
        filterExt,   // extensions with their dots, ';'-separated: ".qsl" or ".qsl;.qvxql"
        regFileTypeId,
        regFileTypeName,
    };

    // The three classes must be dynamically creatable; the frame class derives from CVChildFrame.
    // The template registers itself with the manager, which owns it from then on.
    CVMultiDocTemplate(wxDocManager* manager, unsigned resourceId, const wxString& docString,
                       wxClassInfo* documentClass, wxClassInfo* frameClass, wxClassInfo* viewClass);

    unsigned GetResourceId() const { return m_nResourceId; }
    // False, and out empty, when the document string has no such part or it is empty.
    bool GetDocString(CString& out, DocStringIndex index) const;
    // The extensions of filterExt as file patterns: "*.qsl", "*.qvxql".
    CStringArray GetFilePatterns() const;
    // The next name for a new document: docName followed by a count that starts at 1.
    CString MakeUntitledName();

    // Creates the child frame (child of the application's main frame), the view in it, and the
    // frame's initial update; null when any of them fails, with nothing left behind.
    wxView* CreateView(wxDocument* doc, long flags = 0) override;

private:
    CVMultiDocTemplate(wxDocManager* manager, unsigned resourceId, const CStringArray& parts,
                       wxClassInfo* documentClass, wxClassInfo* frameClass, wxClassInfo* viewClass);

    unsigned m_nResourceId;
    CStringArray m_DocStrings;
    wxClassInfo* m_pFrameClass;
    int m_nUntitledCount = 0;

    wxDECLARE_CLASS(CVMultiDocTemplate);
};
