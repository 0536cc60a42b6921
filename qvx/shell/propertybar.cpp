/*
 * Turns selection events and property hints into read-only rows of a property grid. Data source
 * and text selections are wrapped in a hint and sent through OnUpdate, the same path an outside
 * hint takes, so clearing and filling happen in one place. A catalog object skips the hints and
 * hands over ready-made property groups. Each selection handler sets its own one of m_DSN,
 * m_pObject and m_strText and resets the other two, and the connect and removal handlers rely on
 * that to tell whether an event concerns what is shown.
 */
#include "propertybar.h"

#include "hint.h"

#include "velkit/core/csvstring.h"
#include "velkit/ui/vmainframe.h"

#include "datasources/vodbcobject.h"

#include "platform/windowids.h"

#include <wx/aui/framemanager.h>
#include <wx/propgrid/manager.h>
#include <wx/sizer.h>

CPropertyBar::CPropertyBar(wxWindow* parent, wxWindowID id) : CVDockablePane(parent, id)
{
    // The description box is switched on only after the grid has its first size: created with it,
    // wx lays the box out at its "no size yet" width and GTK refuses that with a critical message.
    m_pGrid = new wxPropertyGridManager(this, platform::WindowId(IDC_GRID), wxDefaultPosition, wxSize(250, 200),
                                        wxPG_BOLD_MODIFIED | wxPG_SPLITTER_AUTO_CENTER | wxBORDER_NONE);
    m_pGrid->SendSizeEvent();
    m_pGrid->SetWindowStyleFlag(m_pGrid->GetWindowStyleFlag() | wxPG_DESCRIPTION);
    m_pGrid->SetDescBoxHeight(56);
    m_pGrid->AddPage();
    SetContentControl(m_pGrid->GetGrid());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pGrid, 1, wxEXPAND | wxALL, 1);
    SetSizer(sizer);
}

// Property names must be unique within the grid, while labels may repeat, so names are generated:
// "p1", "p2" and so on. The counter is not reset when the grid is cleared.
wxString CPropertyBar::NextName()
{
    return wxString::Format(L"p%u", ++m_nNames);
}

void CPropertyBar::OnUpdate(wxView*, std::intptr_t hint, wxObject* object)
{
    if (hint != HINT_SHOW_PROPERTIES)
        return;
    // Cleared before the type check, so a null object or one that is no CHint leaves the pane
    // empty.
    m_pGrid->GetGrid()->Clear();
    if (auto* shown = wxDynamicCast(object, CHint))
        FillFromHint(*shown);
    Refresh();
}

void CPropertyBar::AddGroup(wxPGProperty* group)
{
    m_pGrid->GetGrid()->Append(group);
}

void CPropertyBar::FillFromHint(CHint& hint)
{
    CVRegistry& registry = hint.GetRegistry();
    wxPGProperty* group = nullptr;
    for (int index = 0; index < registry.GetSize(); ++index)
    {
        if (registry.IsSection(index))
        {
            CString name;
            registry.GetValueAt(index, name);
            // The group collected so far goes in first.
            group = new wxPropertyCategory(name, NextName());
            // The category must be in the grid before its items arrive, because AppendIn needs a
            // parent that is already there.
            AddGroup(group);
            continue;
        }
        if (!group)
        {
            // Made at most once per fill: group stays set afterwards, so further items before the
            // first section join it.
            group = new wxPropertyCategory(L"N/A", NextName());
            AddGroup(group);
        }
        CString item;
        registry.GetKeyValuePairAt(index, item);
        AddItemProperties(group, item);
    }
}

// For "#GroupName=Table;Type=INT;Note=a=b" the group is relabelled "Table" and gets the rows Type
// with "INT" and Note with "a", since a value ends at the next '='. A piece without '=' becomes a
// row with an empty value.
void CPropertyBar::AddItemProperties(wxPGProperty* group, const wxString& item)
{
    const CCSVString pieces(item, L';');
    for (const CString& piece : pieces.GetArray())
    {
        const wxString name = piece.BeforeFirst(L'=');
        const wxString value = piece.AfterFirst(L'=').BeforeFirst(L'=');
        if (name == L"#GroupName")
        {
            group->SetLabel(value);
            // The category is already in the grid, so its new label has to be redrawn.
            m_pGrid->GetGrid()->RefreshProperty(group);
        }
        else if (name == L"#GroupDesc")
            group->SetHelpString(value);
        else
        {
            wxPGProperty* row =
                m_pGrid->GetGrid()->AppendIn(group, new wxStringProperty(name, NextName(), value));
            row->ChangeFlag(wxPG_PROP_READONLY, true);
        }
    }
}

void CPropertyBar::ShowHint(CHint& hint)
{
    OnUpdate(nullptr, HINT_SHOW_PROPERTIES, &hint);
}

void CPropertyBar::OnDSNSelected(CVDSN* pDSN)
{
    // Kept as a copy, so the pane does not depend on the caller's object later. Null selects a
    // default CVDSN.
    m_DSN = pDSN ? *pDSN : CVDSN();
    m_pObject = nullptr;
    m_strText.clear();
    CHintDSN hint(m_DSN);
    ShowHint(hint);
}

void CPropertyBar::OnDSNConnected(CVDSN* pDSN)
{
    // Only an event for the data source on show rebuilds the rows; otherwise it would replace the
    // object or text selected since.
    if (!pDSN || !m_DSN.IsValid() || !(*pDSN == m_DSN))
        return;
    CHintDSN hint(m_DSN);
    ShowHint(hint);
}

void CPropertyBar::OnDSNDisconnected(CVDSN* pDSN)
{
    OnDSNConnected(pDSN);
}

void CPropertyBar::OnObjectSelected(CVODBCObject* pObject)
{
    m_DSN = CVDSN();
    m_pObject = pObject;
    m_strText.clear();
    m_pGrid->GetGrid()->Clear();
    if (pObject)
    {
        CVPropertyGroups groups;
        pObject->FillPropertyGrid(groups);
        for (auto& group : groups)
        {
            // Named before Append, because the grid registers a property under its name when it is
            // inserted.
            group->SetName(NextName());
            group->ChangeFlag(wxPG_PROP_READONLY, true);
            // The grid takes ownership and deletes the group when it is cleared.
            m_pGrid->GetGrid()->Append(group.release());
        }
    }
    Refresh();
}

void CPropertyBar::OnTextSelected(const wchar_t* pszText)
{
    m_DSN = CVDSN();
    m_pObject = nullptr;
    m_strText = pszText ? pszText : L"";
    // Built from the member, not from pszText, which may be null.
    CHintRoot hint(m_strText.wc_str(), true);
    ShowHint(hint);
}

void CPropertyBar::ForgetRemoved(CVODBCObject* pObject)
{
    // Compares addresses only and does not dereference the pointer.
    if (pObject && pObject == m_pObject)
        m_pObject = nullptr;
}

void CPropertyBar::OnTableRemoved(CVDSN*, CVODBCObject* pObject)
{
    ForgetRemoved(pObject);
}
void CPropertyBar::OnColumnRemoved(CVDSN*, CVODBCObject* pObject)
{
    ForgetRemoved(pObject);
}
void CPropertyBar::OnIndexRemoved(CVDSN*, CVODBCObject* pObject)
{
    ForgetRemoved(pObject);
}
void CPropertyBar::OnPrimaryKeyRemoved(CVDSN*, CVODBCObject* pObject)
{
    ForgetRemoved(pObject);
}
void CPropertyBar::OnForeignKeyRemoved(CVDSN*, CVODBCObject* pObject)
{
    ForgetRemoved(pObject);
}
void CPropertyBar::OnProcedureRemoved(CVDSN*, CVODBCObject* pObject)
{
    ForgetRemoved(pObject);
}
void CPropertyBar::OnProcedureColumnRemoved(CVDSN*, CVODBCObject* pObject)
{
    ForgetRemoved(pObject);
}

int CPropertyBar::OnSetLanguage(const wxString&)
{
    if (auto* frame = wxDynamicCast(wxGetTopLevelParent(this), CVMainFrame))
    {
        wxAuiPaneInfo& pane = frame->GetDockingManager().GetPane(this);
        // For a window it does not manage, GetPane returns a shared null pane, which must not be
        // given a caption.
        if (pane.IsOk())
        {
            pane.Caption(KT::Lang::Trans(L"IDC_PROPERTIES"));
            frame->GetDockingManager().Update();
        }
    }
    return 1;
}
