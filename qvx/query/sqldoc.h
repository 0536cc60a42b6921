#pragma once
// The document of a query window. The text lives in the editor view, which loads and saves it as
// it is (CVSciDoc). The document keeps the window's data source, which never goes into the file (an
// opened script starts on the data source active at that moment), and a text the program hands over
// (a generated script, a stored query). Closing a modified document follows the option
// SaveDocuments; after EXIT SHUTDOWN a modified document is discarded without a question.
// UI thread only.

#include "velconn/vdsn.h"
#include "velkit/ui/vscidoc.h"

class CSQLDoc : public CVSciDoc
{
    wxDECLARE_DYNAMIC_CLASS(CSQLDoc);

public:
    CSQLDoc() = default;

    bool OnNewDocument() override;
    bool OnOpenDocument(const wxString& file) override;
    // 0 ask, 1 save (asks for a document without a path), 2 discard; the script-exit flag discards.
    // False cancels the close.
    bool OnSaveModified() override;
    // Untitled, read-only and vanished files go to Save As.
    bool Save() override;
    // The name through the document manager's save dialog (".qsl" added when none is typed).
    bool SaveAs() override;

    const CVDSN& GetDSN() const { return m_DSN; }
    // The same data source (name and type) changes nothing; notify tells the document's own views.
    void SetDSN(const CVDSN& dsn, bool notify);
    // An empty text or the one handed over already changes nothing; notify gives it to the views,
    // which run it when run is set.
    void SetText(const CString& text, bool notify, bool run);
    const CString& GetText() const { return m_strText; }

private:
    // The application's active data source becomes the document's, when there is one; its views
    // show it.
    void TakeActiveDSN();
    // The name the question about saving shows.
    wxString GetNameForQuestion() const;

    CVDSN m_DSN;
    CString m_strText;
};
