#pragma once
// The snippet picker (dialog 366 "SQL-Snippet auswählen"): the application's snippets that have a
// text for one DBMS, the chosen text and beside it the text as the current macros would make it.
// UI thread only.

#include "velkit/ui/vdialog.h"

#include <vector>

class CSqlSnippet;
class wxListBox;

// The name of the snippet a picker showed last, for the whole run; the next picker starts on it.
extern CString LAST_SNIPPET_NAME;

class CSelectSqlSnippetDlg : public CVDialog
{
public:
    static constexpr unsigned IDD = 366;
    static constexpr int IDC_SQL = 1006;
    static constexpr int IDC_LIST = 1116;
    static constexpr int IDC_LIST_CAPTION = 1132;
    static constexpr int IDC_PREVIEW = 1135;

    // An empty DBMS offers the snippets with a default text.
    CSelectSqlSnippetDlg(const wchar_t* dbms, wxWindow* parent);

    CString m_strDBMS;
    // The chosen snippet's text for the DBMS (line ends as the editor keeps them: LF); the result
    // on IDOK, empty when nothing was offered.
    CString m_strSQL;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;

private:
    void ShowSelection();

    std::vector<CSqlSnippet*> m_Snippets; // borrowed from the application's snippet manager
    wxListBox* m_pList = nullptr;
};
