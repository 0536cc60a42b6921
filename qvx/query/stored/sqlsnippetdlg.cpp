/*
 * Shows the names of the application's snippets and passes the buttons' work on to the snippet
 * manager. Import and reload follow the same path: the manager does the reading and saving, an
 * error text goes into a message box, and success refills the list through FillList. Opening the
 * configuration file just starts an external program; edits made there appear after a reload.
 * Since the list keeps borrowed pointers, FillList has to run after each successful change of the
 * manager.
 */
#include "sqlsnippetdlg.h"

#include "sqlsnippetmanager.h"

#include "platform/launcher.h"
#include "platform/messagebox.h"
#include "platform/windowids.h"
#include "qvx/shell/aboutdlg.h"
#include "velkit/core/vfilename.h"
#include "velkit/core/vmakros.h"
#include "velkit/core/vreport.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

// The manager is looked up once and kept as a reference, so it must outlive the dialog; a later
// SetSnippetManager does not redirect a dialog that already exists.
CSqlSnippetDlg::CSqlSnippetDlg(wxWindow* parent)
    : CVDialog(CAboutDlg::AppIcon(32), L"Verwaltung von SQL-Snippets",
               L"SQL-Snippets sind häufig verwendete SQL-Statements, die von Ihnen individuell definiert und "
               L"verwaltet werden können.",
               IDD, parent, L"SQL-Snippets verwalten"),
      m_Manager(GetSnippetManager())
{
    m_strHelpTitle = L"sql-snippets";
    m_bSuppressInBatchMode = false;
}

void CSqlSnippetDlg::CreateControls()
{
    m_pList = new wxListBox(this, platform::WindowId(IDC_LIST), wxDefaultPosition, wxSize(240, 260));
    const auto addButton =
        [this](wxWindow* box, int id, const wchar_t* label, void (CSqlSnippetDlg::*handler)())
    {
        // The handler is bound to the dialog, not to the button: button events travel up from the
        // static box to the dialog, where the id picks the right handler. The id given here and
        // the button's id must therefore stay the same.
        Bind(
            wxEVT_BUTTON, [this, handler](wxCommandEvent&) { (this->*handler)(); }, platform::WindowId(id));
        return new wxButton(box, platform::WindowId(id), label);
    };

    auto* editBox = new wxStaticBoxSizer(wxVERTICAL, this, L" Anlegen, Verändern, Löschen ");
    auto* editText = new wxStaticText(editBox->GetStaticBox(), wxID_ANY,
                                      L"Das Anlegen, Löschen und Verändern von SQL-Snippets erfolgt über die "
                                      L"Konfigurationsdatei qvx.config unter <snippets>.");
    editText->Wrap(300);
    editBox->Add(editText, 0, wxALL, 5);
    auto* editButtons = new wxBoxSizer(wxHORIZONTAL);
    editButtons->Add(
        addButton(editBox->GetStaticBox(), IDC_OPEN_CONFIG, L"qvx.config", &CSqlSnippetDlg::OnOpenConfig), 0,
        wxRIGHT, 5);
    editButtons->Add(addButton(editBox->GetStaticBox(), IDC_RELOAD, L"Neu laden", &CSqlSnippetDlg::OnReload));
    editBox->Add(editButtons, 0, wxALL, 5);

    auto* importBox = new wxStaticBoxSizer(wxVERTICAL, this, L" SQL-Snippets importieren ");
    auto* importText =
        new wxStaticText(importBox->GetStaticBox(), wxID_ANY,
                         L"Die Liste der SQL-Snippets kann durch den Import aus einer weiteren "
                         L"qvx.config-Datei erweitert werden.");
    importText->Wrap(300);
    importBox->Add(importText, 0, wxALL, 5);
    importBox->Add(
        addButton(importBox->GetStaticBox(), IDC_IMPORT, L"Importieren...", &CSqlSnippetDlg::OnImport), 0,
        wxALL, 5);

    auto* side = new wxBoxSizer(wxVERTICAL);
    side->Add(editBox, 0, wxEXPAND | wxBOTTOM, 7);
    side->Add(importBox, 0, wxEXPAND);
    side->AddStretchSpacer();
    // There is no Cancel button, because import and reload have already been saved when their
    // handlers return.
    side->Add(new wxButton(this, wxID_OK, L"OK"), 0, wxALIGN_RIGHT | wxTOP, 7);

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_pList, 1, wxEXPAND | wxALL, 7);
    sizer->Add(side, 0, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 7);
    SetSizer(sizer);
}

bool CSqlSnippetDlg::OnInitDialog()
{
    CVDialog::OnInitDialog();
    FillList();
    return true;
}

void CSqlSnippetDlg::FillList()
{
    m_pList->Clear();
    // GetSnippets appends, so a second call without this would list the snippets twice. After an
    // import or reload the old pointers also refer to snippets that no longer exist.
    m_Snippets.clear();
    // Null asks for all snippets, including those that have neither a default text nor a variant.
    m_Manager.GetSnippets(m_Snippets, nullptr);
    for (const CSqlSnippet* snippet : m_Snippets)
        m_pList->Append(snippet->GetName());
}

void CSqlSnippetDlg::OnOpenConfig()
{
    const CString path = KT::MAKROS::Makro(L"$(.ConfigDir)/qvx.config");
    if (!platform::GetLauncher().OpenDocument(path))
        ReportError(wxString::Format(L"Die Datei '%s' konnte nicht geöffnet werden.", path));
}

void CSqlSnippetDlg::OnImport()
{
    CVFileName file(KT::MAKROS::Makro(L"$(.ConfigDir)"));
    // A false result ends the import before the manager is touched.
    if (!file.SelectFile(true, L"Wählen Sie eine Konfigurationsdatei aus", L".config", wxString(),
                         OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                         L"Konfigurationsdatei (*.config)|*.config|Alle Dateien (*)|*||", this))
        return;
    CString error;
    // On failure the manager keeps its snippets, so the borrowed pointers stay valid and the list
    // needs no refill.
    if (!m_Manager.Import(file.GetPathFileNameExt(), error))
    {
        platform::ShowMessageBox(error, wxOK | wxICON_ERROR);
        return;
    }
    // Runs before the message box, so the new list is already in place while the message is open.
    FillList();
    platform::ShowMessageBox(L"Der Import wurde erfolgreich abgeschlossen.", wxOK | wxICON_INFORMATION);
}

void CSqlSnippetDlg::OnReload()
{
    CString error;
    // Reload also writes the section back, so this can fail on saving as well as on reading.
    if (!m_Manager.Reload(error))
    {
        platform::ShowMessageBox(error, wxOK | wxICON_ERROR);
        return;
    }
    FillList();
    platform::ShowMessageBox(L"Die Daten wurden erfolgreich eingelesen.", wxOK | wxICON_INFORMATION);
}
