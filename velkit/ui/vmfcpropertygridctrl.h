#pragma once
// The property grid of the options pages: wxPropertyGrid with its name column 100 pixels wide to
// start with. A value that an item refuses keeps the item in edit and its message goes through the
// program's message box (wx's own messages never show). UI thread only.

#include <wx/propgrid/propgrid.h>

class CVMFCPropertyGridCtrl : public wxPropertyGrid
{
public:
    CVMFCPropertyGridCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize, long style = wxPG_DEFAULT_STYLE);
    // An edit still open is dropped, not committed: wx would send its change to handlers whose
    // owners may be gone already.
    ~CVMFCPropertyGridCtrl() override;

    // The name column as narrow as the labels allow, each label whole also when drawn bold for a
    // changed value (wxPG_BOLD_MODIFIED); kept so as the grid is resized.
    void FitLabelColumn();

    // The separator of the option lists given to list items.
    wxChar GetListDelimiter() const { return m_chListDelimiter; }
    void SetListDelimiter(wxChar delimiter) { m_chListDelimiter = delimiter; }

protected:
    void DoShowPropertyError(wxPGProperty* property, const wxString& message) override;
    void DoHidePropertyError(wxPGProperty*) override {}

private:
    void OnSize(wxSizeEvent& event);

    wxChar m_chListDelimiter = L',';
    bool m_bFitLabels = false;
};
