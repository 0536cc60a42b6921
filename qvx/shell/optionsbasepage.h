#pragma once
// The base of the options pages: a highlighted title, the page's items in a property grid grouped
// as the page gives them, a description area below it and "&Alphabetisch sortieren". Every
// committed change of an item writes its live field at once (OnPropertyChanged); OK saves the
// page's option set, Cancel reads it back from the file. UI thread only.

#include "optionsitems.h"

#include "velkit/ui/vmfcpropertygridctrl.h"
#include "velkit/ui/vmfcpropertypage.h"

class COptions;
class wxPGProperty;
class wxStaticText;

constexpr int IDD_OPTIONS_BASE = 514;
constexpr int IDC_OPTIONS_TITLE = 1076;
constexpr int IDC_OPTIONS_GRID = 1070;
constexpr int IDC_OPTIONS_ALPHABETIC = 1066;

class COptionsBasePage : public CVMFCPropertyPage
{
public:
    // options: the set OK saves and Cancel reloads, or null. title: the label and the page list's
    // text. The groups' fields must outlive the page.
    COptionsBasePage(COptions* options, const wxString& title, std::vector<OptionGroup> groups);

    // Saves the set; a set that could not be written is remembered (SaveFailed) and the page
    // still accepts, so the sheet closes and its owner reports once.
    bool OnApply() override;
    // Reads the set back from the file.
    void OnCancel() override;

    // Writes the changed item into its field; an item this page does not have is ignored.
    virtual void OnPropertyChanged(wxPGProperty* property);
    // Adds the page's groups and their items to the grid.
    virtual void FillProperties();

    bool SaveFailed() const { return m_bSaveFailed; }
    // While shown: the grid and the item of that id (null when there is none).
    CVMFCPropertyGridCtrl* GetGrid() const { return m_pGrid.get(); }
    wxPGProperty* GetItem(int id) const;

protected:
    void CreateControls(wxWindow* page) override;
    bool OnInitDialog() override;
    // Taking the values commits an edit still open in the grid: a refused value refuses the page.
    bool DoDataExchange(bool save) override;

private:
    const OptionItem* FindItem(int id) const;
    void OnSelected(wxPGProperty* property);
    void OnAlphabetic();

    COptions* m_pOptions;
    std::vector<OptionGroup> m_groups;
    CString m_strTitle;
    bool m_bAlphabetic = false;
    bool m_bSaveFailed = false;
    wxWeakRef<CVMFCPropertyGridCtrl> m_pGrid;
    wxWeakRef<wxStaticText> m_pDescriptionName;
    wxWeakRef<wxStaticText> m_pDescription;
};
