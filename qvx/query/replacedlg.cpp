/*
 * Shows one dialog that searches and replaces in whichever SQL editor view it was last attached
 * to. The target is held through two weak references, and each action fetches it again through
 * GetView, so a view that closes in between simply turns the action into nothing. Before acting,
 * the button handlers copy the controls into the view's own search parameters; the view then does
 * the searching and replacing, and the dialog reports the count. Attaching goes the other way and
 * fills the controls from those parameters. Idle processing hides the dialog once the target is
 * gone.
 */
#include "replacedlg.h"

#include "sqlview.h"

#include "velkit/ui/vscidoc.h"

#include "platform/windowids.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stc/stc.h>

CReplaceDlg::CReplaceDlg(wxWindow* parent) : CVDialog(IDD_REPLACE, parent, L"Ersetzen")
{
    m_bSuppressInBatchMode = false;
}

CReplaceDlg* CReplaceDlg::ShowFor(wxWeakRef<CReplaceDlg>& dialog, wxWindow* parent, CSQLView* view)
{
    return ShowKeptDialog(
        dialog, [parent] { return new CReplaceDlg(parent); },
        [view](CReplaceDlg& kept) { kept.Attach(view); });
}

void CReplaceDlg::CreateControls()
{
    using platform::WindowId;
    const int gap = FromDIP(6);
    auto* textLabel = new wxStaticText(this, wxID_ANY, L"Suchen &nach:");
    m_pText = new wxComboBox(this, WindowId(IDC_FIND_TEXT), wxString(), wxDefaultPosition,
                             wxSize(FromDIP(240), -1));
    auto* replacementLabel = new wxStaticText(this, wxID_ANY, L"Ersetzen &durch:");
    m_pReplacement = new wxComboBox(this, WindowId(IDC_REPLACE_TEXT));
    m_pWholeWord = new wxCheckBox(this, WindowId(IDC_WHOLE_WORD), L"Nur gan&zes Wort suchen");
    m_pMatchCase = new wxCheckBox(this, WindowId(IDC_MATCH_CASE), L"&Groß-/Kleinschreibung beachten");
    m_pStatus = new wxStaticText(this, WindowId(IDC_STATUS), wxString());
    auto* findNext = new wxButton(this, WindowId(IDC_FIND_NEXT), L"&Weitersuchen");
    auto* replace = new wxButton(this, WindowId(IDC_REPLACE), L"&Ersetzen");
    auto* replaceAll = new wxButton(this, WindowId(IDC_REPLACE_ALL), L"&Alle ersetzen");
    auto* close = new wxButton(this, wxID_CANCEL, L"Schließen");
    // Enter in one of the text fields thus searches and never replaces.
    findNext->SetDefault();

    auto* texts = new wxFlexGridSizer(2, gap, gap);
    texts->AddGrowableCol(1);
    texts->Add(textLabel, 0, wxALIGN_CENTER_VERTICAL);
    texts->Add(m_pText, 1, wxEXPAND);
    texts->Add(replacementLabel, 0, wxALIGN_CENTER_VERTICAL);
    texts->Add(m_pReplacement, 1, wxEXPAND);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(texts, 0, wxEXPAND | wxBOTTOM, FromDIP(8));
    left->Add(m_pWholeWord, 0, wxBOTTOM, FromDIP(4));
    left->Add(m_pMatchCase, 0, wxBOTTOM, FromDIP(8));
    left->AddStretchSpacer();
    left->Add(m_pStatus, 0, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    for (wxButton* button : {findNext, replace, replaceAll})
        buttons->Add(button, 0, wxEXPAND | wxBOTTOM, FromDIP(4));
    buttons->Add(close, 0, wxEXPAND);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(left, 1, wxEXPAND | wxALL, FromDIP(10));
    top->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, FromDIP(10));
    SetSizerAndFit(top);

    findNext->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnFindNext(); });
    replace->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReplace(); });
    replaceAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReplaceAll(); });
    // Update events climb from the buttons to the dialog, so one handler serves the three. The ids
    // go through WindowId here as they did when the buttons were made, otherwise they would not
    // match.
    for (int id : {IDC_FIND_NEXT, IDC_REPLACE, IDC_REPLACE_ALL})
        Bind(wxEVT_UPDATE_UI, &CReplaceDlg::OnUpdateButton, this, WindowId(id));
}

void CReplaceDlg::Attach(CSQLView* view)
{
    m_pView = view;
    // Watched apart from the view, because the editor window and the view object need not die at
    // the same moment; GetView gives up when either is gone.
    m_pEditor = view ? view->GetCtrl() : nullptr;
    const wxDocument* document = view ? view->GetDocument() : nullptr;
    SetTitle(document ? wxString::Format(L"Ersetzen in %s", document->GetUserReadableName())
                      : wxString(L"Ersetzen"));
    // Without controls only the target and the caption can be set.
    if (!m_pText)
        return;
    TransferDataToWindow();
    m_pStatus->SetLabel(wxString());
    m_pText->SetFocus();
}

CSQLView* CReplaceDlg::GetView() const
{
    // The weak reference is to a plain wxView, so the cast restores the type; it gives null for an
    // emptied reference.
    return m_pEditor ? wxDynamicCast(m_pView.get(), CSQLView) : nullptr;
}

bool CReplaceDlg::TransferDataToWindow()
{
    const CSQLView* view = GetView();
    // Having no target is no failed transfer, hence true.
    if (!view || !m_pText)
        return true;
    const CSearchParams& params = view->GetSearchParams();
    m_pText->SetValue(params.m_strText);
    m_pWholeWord->SetValue(params.m_bWholeWord != 0);
    m_pMatchCase->SetValue(params.m_bMatchCase != 0);
    return true;
}

bool CReplaceDlg::TransferDataFromWindow()
{
    CSQLView* view = GetView();
    if (!view || !m_pText)
        return true;
    // A reference to the view's own parameters, not a copy: the search that follows reads what is
    // written here.
    CSearchParams& params = view->GetSearchParams();
    params.m_strText = m_pText->GetValue();
    params.m_bWholeWord = m_pWholeWord->GetValue();
    params.m_bMatchCase = m_pMatchCase->GetValue();
    // The dialog shows no direction: it always replaces on downwards.
    params.m_bUp = 0;
    return true;
}

void CReplaceDlg::OnAfterKickIdle()
{
    // Hidden, not destroyed, so that the same dialog can be attached to the next view.
    if (!GetView() && IsShown())
        Hide();
}

void CReplaceDlg::OnUpdateButton(wxUpdateUIEvent& event)
{
    const CSQLView* view = GetView();
    bool enabled = view && m_pText && !m_pText->GetValue().empty();
    // Replacing also needs an editor that allows it, searching does not. The test of `enabled`
    // comes first and keeps a null view from being asked.
    if (platform::ProgramId(event.GetId()) != IDC_FIND_NEXT)
        enabled = enabled && view->CanReplace();
    event.Enable(enabled);
}

void CReplaceDlg::OnFindNext()
{
    TransferDataFromWindow();
    if (CSQLView* view = GetView())
        view->Search();
}

void CReplaceDlg::OnReplace()
{
    TransferDataFromWindow();
    CSQLView* view = GetView();
    if (!view)
        return;
    // A selection that is no hit is only passed over to the next hit.
    if (view->ReplaceSelection(m_pReplacement->GetValue()))
        ShowReplaced(1);
    else
        m_pStatus->SetLabel(wxString());
    // Runs after a replacement and after a miss alike. With the cursor on no hit, the first press
    // only selects one and the second press replaces it.
    view->Search();
}

void CReplaceDlg::OnReplaceAll()
{
    TransferDataFromWindow();
    if (CSQLView* view = GetView())
        ShowReplaced(view->ReplaceAll(m_pReplacement->GetValue()));
}

void CReplaceDlg::ShowReplaced(int count)
{
    // Zero takes the plural form too: "0 Vorkommnisse ersetzt."
    m_pStatus->SetLabel(count == 1 ? wxString(L"1 Vorkommnis ersetzt.")
                                   : wxString::Format(L"%d Vorkommnisse ersetzt.", count));
}
