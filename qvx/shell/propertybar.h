#pragma once
// The property pane "Eigenschaften": the properties of what was selected last in the schema
// browser, a data source, a catalog object or another item, as read-only rows in groups. It hears
// the observer hub and the update hint HINT_SHOW_PROPERTIES (every other hint leaves it as it is).
// A catalog object is borrowed: the pane forgets it when the cache announces its removal; the rows
// it built stay, being copies. UI thread only.

#include "dsnmanager.h"

#include "velkit/core/vlanguage.h"
#include "velkit/ui/vdockablepane.h"

class CHint;
class wxPGProperty;
class wxPropertyGridManager;

class CPropertyBar : public CVDockablePane, public CDSNObserver, public CVLanguageListener
{
public:
    enum : unsigned
    {
        IDC_GRID = 10002,
    };

    CPropertyBar(wxWindow* parent, wxWindowID id);

    void OnUpdate(wxView* sender, std::intptr_t hint, wxObject* object) override;
    // Sections become groups, items rows; items before any section go into a group "N/A" each.
    void FillFromHint(CHint& hint);
    // The item text "name=value" split at ';' into rows of the group; "#GroupName" and
    // "#GroupDesc" name and describe the group instead.
    void AddItemProperties(wxPGProperty* group, const wxString& item);

    void OnDSNSelected(CVDSN* pDSN) override;
    void OnDSNConnected(CVDSN* pDSN) override;
    void OnDSNDisconnected(CVDSN* pDSN) override;
    void OnObjectSelected(CVODBCObject* pObject) override;
    void OnTextSelected(const wchar_t* pszText) override;
    void OnTableRemoved(CVDSN* pDSN, CVODBCObject* pObject) override;
    void OnColumnRemoved(CVDSN* pDSN, CVODBCObject* pObject) override;
    void OnIndexRemoved(CVDSN* pDSN, CVODBCObject* pObject) override;
    void OnPrimaryKeyRemoved(CVDSN* pDSN, CVODBCObject* pObject) override;
    void OnForeignKeyRemoved(CVDSN* pDSN, CVODBCObject* pObject) override;
    void OnProcedureRemoved(CVDSN* pDSN, CVODBCObject* pObject) override;
    void OnProcedureColumnRemoved(CVDSN* pDSN, CVODBCObject* pObject) override;

    int OnSetLanguage(const wxString& code) override;

    wxPropertyGridManager* GetGrid() const { return m_pGrid; }
    const CVDSN& GetShownDSN() const { return m_DSN; }
    const CVODBCObject* GetShownObject() const { return m_pObject; }
    const CString& GetShownText() const { return m_strText; }

private:
    void ShowHint(CHint& hint);
    void ForgetRemoved(CVODBCObject* pObject);
    void AddGroup(wxPGProperty* group);
    wxString NextName();

    wxPropertyGridManager* m_pGrid = nullptr;
    CVDSN m_DSN;
    CVODBCObject* m_pObject = nullptr; // borrowed from the schema cache
    CString m_strText;
    unsigned m_nNames = 0;
};
