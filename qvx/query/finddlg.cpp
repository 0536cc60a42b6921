/*
 * Shows one find dialog that can be moved from one search space to another. Attach ties it to a
 * space, registers it there and loads that space's search parameters; the transfer methods read
 * and write those parameters in place, and OnOK then has the space search. When a space closes,
 * the dialog lets go of it and hides. Without a space the transfers, the search and the focus
 * change do nothing.
 */
#include "finddlg.h"

#include "velkit/core/vcommands.h"
#include "velkit/ui/vmainframe.h"
#include "velkit/ui/vview.h"

#include "platform/buttonlabel.h"
#include "platform/windowids.h"

#include <wx/app.h>
#include <wx/aui/framemanager.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/docview.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
constexpr int IDD_FIND = 339;
constexpr int IDC_FIND_TEXT = 1059;
constexpr int IDC_FIND_WHOLE_WORD = 1060;
constexpr int IDC_FIND_MATCH_CASE = 1061;
constexpr int IDC_FIND_UP = 1062;
} // namespace

CFindDlg::CFindDlg(CSearchSpace* space, wxWindow* parent)
    : CVDialog(IDD_FIND, parent, L"Suchen"), m_pSpace(space)
{
    m_bSuppressInBatchMode = false;
}

CFindDlg::~CFindDlg()
{
    // Another dialog may have been registered with the space meanwhile, so the entry is cleared
    // only if it still names this one. OnSearchSpaceClosed resets m_pSpace, which keeps a space
    // that reported its end from being touched here.
    if (m_pSpace && m_pSpace->GetFindDialog() == this)
        m_pSpace->SetFindDialog(nullptr);
}

// The weak reference turns null when the dialog is destroyed, so the caller's variable never
// points to a dead one. The first callback creates a dialog, the second ties a kept one to the
// space; the constructor alone neither registers it nor sets its title.
CFindDlg* CFindDlg::ShowFor(wxWeakRef<CFindDlg>& dialog, wxWindow* parent, CSearchSpace* space)
{
    return ShowKeptDialog(
        dialog, [&] { return new CFindDlg(space, parent); }, [space](CFindDlg& kept) { kept.Attach(space); });
}

void CFindDlg::CreateControls()
{
    using platform::WindowId;
    auto* label = new wxStaticText(this, wxID_ANY, L"Suchen:");
    m_pText = new wxComboBox(this, WindowId(IDC_FIND_TEXT), wxString(), wxDefaultPosition,
                             wxSize(FromDIP(220), -1));
    m_pWholeWord = new wxCheckBox(this, WindowId(IDC_FIND_WHOLE_WORD), L"Nur gan&zes Wort suchen");
    m_pMatchCase = new wxCheckBox(this, WindowId(IDC_FIND_MATCH_CASE), L"&Groß-/Kleinschreibung beachten");
    m_pUp = new wxCheckBox(this, WindowId(IDC_FIND_UP), L"Suchrichtung &nach oben");
    auto* ok = new wxButton(this, wxID_OK, L"OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, platform::CancelLabel());
    ok->SetDefault();

    auto* textRow = new wxBoxSizer(wxHORIZONTAL);
    textRow->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    textRow->Add(m_pText, 1, wxEXPAND);
    auto* checks = new wxBoxSizer(wxVERTICAL);
    checks->Add(m_pWholeWord, 0, wxBOTTOM, FromDIP(4));
    checks->Add(m_pMatchCase, 0, wxBOTTOM, FromDIP(4));
    checks->Add(m_pUp);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(textRow, 0, wxEXPAND | wxBOTTOM, FromDIP(8));
    left->Add(checks);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(ok, 0, wxEXPAND | wxBOTTOM, FromDIP(4));
    buttons->Add(cancel, 0, wxEXPAND);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(left, 1, wxEXPAND | wxALL, FromDIP(10));
    top->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, FromDIP(10));
    SetSizerAndFit(top);

    // The application's keys: F3 searches on from here too.
    CVAcceleratorTable keys;
    // With no main frame as top window the table starts empty, and F3 below is the one key added.
    if (auto* frame = wxDynamicCast(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, CVMainFrame))
        keys = frame->GetAccelerators();
    // F3 is added only when the lookup finds no key for the command, so a key the frame already
    // gives it stays in force.
    if (!keys.FindDefault(int(ID_EDIT_REPEAT)))
        keys.Add(wxACCEL_NORMAL, WXK_F3, int(ID_EDIT_REPEAT));
    SetAcceleratorTable(keys.ToAcceleratorTable());
    // The accelerator arrives as a menu event with the command's id, hence wxEVT_MENU without any
    // menu here.
    Bind(wxEVT_MENU, &CFindDlg::OnFindNextKey, this, WindowId(int(ID_EDIT_REPEAT)));
}

bool CFindDlg::OnInitDialog()
{
    const bool loaded = CVDialog::OnInitDialog();
    // Relies on the base call having created the controls: m_pText is used without a test.
    m_pText->SetFocus();
    return loaded;
}

void CFindDlg::Attach(CSearchSpace* space)
{
    // Set before the fields are loaded, because TransferDataToWindow reads through it. A null
    // space ends here and leaves the title and fields as they are.
    m_pSpace = space;
    if (!space)
        return;
    space->SetFindDialog(this);
    SetTitle(wxString::Format(L"Suchen in %s", OwnerTitle(space->GetSearchOwner())));
    // Before CreateControls has run there are no fields to load or focus.
    if (m_pText)
    {
        TransferDataToWindow();
        m_pText->SetFocus();
    }
}

void CFindDlg::OnSearchSpaceClosed(CSearchSpace* space)
{
    // A space the dialog has since left may still report its end; that must not detach the current
    // one.
    if (!space || space != m_pSpace)
        return;
    m_pSpace = nullptr;
    Hide();
}

// Tries the most telling name first: the document whose view has the owner as its canvas, then the
// caption of the docking pane holding it, then the window's own label. A null owner gives an empty
// text.
wxString CFindDlg::OwnerTitle(wxWindow* owner)
{
    if (!owner)
        return wxString();
    if (wxDocManager* manager = wxDocManager::GetDocumentManager())
    {
        for (wxDocument* document : manager->GetDocumentsVector())
            for (wxView* view : document->GetViewsVector())
                if (auto* own = dynamic_cast<CVView*>(view); own && own->GetCanvas() == owner)
                    return document->GetUserReadableName();
    }
    if (wxAuiManager* docking = wxAuiManager::GetManager(owner))
    {
        const wxAuiPaneInfo& pane = docking->GetPane(owner);
        // GetPane answers an invalid pane for a window that is not itself a managed pane, so IsOk
        // has to be asked before the caption counts.
        if (pane.IsOk() && !pane.caption.empty())
            return pane.caption;
    }
    return owner->GetLabel();
}

bool CFindDlg::TransferDataToWindow()
{
    if (!m_pSpace || !m_pText)
        return true;
    const CSearchParams& params = m_pSpace->GetSearchParams();
    m_pText->SetValue(params.m_strText);
    m_pWholeWord->SetValue(params.m_bWholeWord != 0);
    m_pMatchCase->SetValue(params.m_bMatchCase != 0);
    m_pUp->SetValue(params.m_bUp != 0);
    return true;
}

bool CFindDlg::TransferDataFromWindow()
{
    if (!m_pSpace || !m_pText)
        return true;
    // A reference into the space: the next Search there works with these values without a further
    // step.
    CSearchParams& params = m_pSpace->GetSearchParams();
    params.m_strText = m_pText->GetValue();
    params.m_bWholeWord = m_pWholeWord->GetValue();
    params.m_bMatchCase = m_pMatchCase->GetValue();
    params.m_bUp = m_pUp->GetValue();
    return true;
}

void CFindDlg::OnOK()
{
    CVDialog::OnOK();
    // Comes after the base class's handling of OK, and the space is tested only now. The focus
    // then goes to the text, ready for the next search.
    if (m_pSpace)
        m_pSpace->Search();
    if (m_pText)
        m_pText->SetFocus();
}

void CFindDlg::OnCancel()
{
    CVDialog::OnCancel();
    // Done after the base class has handled the cancel, so that the focus ends in the searched
    // window.
    FocusOwner();
}

void CFindDlg::OnFindNextKey(wxCommandEvent&)
{
    // The owner has the focus while the search runs; OnOK finally moves it back to the search
    // text.
    FocusOwner();
    OnOK();
}

void CFindDlg::FocusOwner()
{
    if (m_pSpace)
        if (wxWindow* owner = m_pSpace->GetSearchOwner())
            owner->SetFocus();
}
