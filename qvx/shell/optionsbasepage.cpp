/*
 * Builds an options page's controls, fills the grid from the item descriptions and carries
 * committed edits back into the fields those items point at. CreateControls has to run before
 * OnInitDialog fills the grid, as FillProperties does nothing without one. A property and its item
 * are tied together by the item's id alone, which serves as grid name and client data, so the grid
 * can be cleared and rebuilt at will. An edit goes from the grid event through OnPropertyChanged
 * into the field; the option set meets the file only in OnApply and OnCancel.
 */
#include "optionsbasepage.h"

#include "options.h"

#include "platform/windowids.h"

#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/propgrid/propgrid.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/valgen.h>

#include <algorithm>

namespace
{
// Wide enough for the longest choice and the font's text, and for the longest description in
// four lines.
constexpr int GRID_WIDTH = 540;
constexpr int DESCRIPTION_LINES = 4;
} // namespace

COptionsBasePage::COptionsBasePage(COptions* options, const wxString& title, std::vector<OptionGroup> groups)
    : CVMFCPropertyPage(IDD_OPTIONS_BASE, title), m_pOptions(options), m_groups(std::move(groups)),
      m_strTitle(title)
{
    m_strHelpTitle = L"basics/settings";
}

void COptionsBasePage::CreateControls(wxWindow* page)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    // The title band: highlight text on the highlight colour reads well in every theme.
    auto* band = new wxPanel(page);
    band->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    auto* title = new wxStaticText(band, platform::WindowId(IDC_OPTIONS_TITLE), m_strTitle);
    title->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
    auto* bandSizer = new wxBoxSizer(wxHORIZONTAL);
    bandSizer->Add(title, 1, wxALL, 4);
    band->SetSizer(bandSizer);
    sizer->Add(band, 0, wxEXPAND | wxBOTTOM, 6);

    auto* grid = new CVMFCPropertyGridCtrl(page, platform::WindowId(IDC_OPTIONS_GRID), wxDefaultPosition,
                                           wxSize(GRID_WIDTH, 300),
                                           wxPG_DEFAULT_STYLE | wxPG_BOLD_MODIFIED | wxBORDER_THEME);
    // Read back from the grid whenever items are turned into properties, so the choices text of a
    // combo item must separate its entries with this character.
    grid->SetListDelimiter(L';');
    grid->Bind(wxEVT_PG_CHANGED,
               [this](wxPropertyGridEvent& event) { OnPropertyChanged(event.GetProperty()); });
    grid->Bind(wxEVT_PG_SELECTED, [this](wxPropertyGridEvent& event) { OnSelected(event.GetProperty()); });
    // A weak reference: it turns null when the window is destroyed, which is why users of GetGrid
    // test it first.
    m_pGrid = grid;
    sizer->Add(grid, 1, wxEXPAND);

    // The description area: the selected item's label and description.
    auto* descriptionBox = new wxBoxSizer(wxVERTICAL);
    auto* name = new wxStaticText(page, wxID_ANY, wxString());
    name->SetFont(name->GetFont().Bold());
    // A fixed height without autoresize keeps the layout still while descriptions of different
    // length come and go; with a character height of 16 the area is 64 pixels high.
    auto* description =
        new wxStaticText(page, wxID_ANY, wxString(), wxDefaultPosition,
                         wxSize(-1, name->GetCharHeight() * DESCRIPTION_LINES), wxST_NO_AUTORESIZE);
    m_pDescriptionName = name;
    m_pDescription = description;
    descriptionBox->Add(name, 0, wxEXPAND | wxBOTTOM, 2);
    descriptionBox->Add(description, 0, wxEXPAND);
    sizer->Add(descriptionBox, 0, wxEXPAND | wxTOP, 4);

    auto* alphabetic =
        new wxCheckBox(page, platform::WindowId(IDC_OPTIONS_ALPHABETIC), L"&Alphabetisch sortieren",
                       wxDefaultPosition, wxDefaultSize, 0, wxGenericValidator(&m_bAlphabetic));
    alphabetic->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnAlphabetic(); });
    sizer->Add(alphabetic, 0, wxTOP, 6);

    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(sizer, 1, wxEXPAND | wxALL, 8);
    page->SetSizer(outer);
}

bool COptionsBasePage::OnInitDialog()
{
    const bool loaded = CVMFCPropertyPage::OnInitDialog();
    // These texts are shared by all property grids of the program and are set before the first
    // yes/no item is created.
    wxPropertyGrid::SetBoolChoices(L"Ja", L"Nein");
    SetHeader(IDC_OPTIONS_TITLE);
    FillProperties();
    return loaded;
}

void COptionsBasePage::FillProperties()
{
    CVMFCPropertyGridCtrl* grid = GetGrid();
    if (!grid)
        return;
    // Groups and items keep the order the page gave them, and each property starts with the value
    // in use at this moment.
    for (const OptionGroup& group : m_groups)
    {
        wxPGProperty* category = grid->Append(new wxPropertyCategory(group.label));
        for (const OptionItem& item : group.items)
            grid->AppendIn(category, MakeOptionProperty(item, grid->GetListDelimiter()));
    }
    // The labels whole, however long the page's longest is.
    grid->FitLabelColumn();
}

// The pointer leads into m_groups, so it holds only while that list is unchanged. If two items
// shared an id, the first would be found.
const OptionItem* COptionsBasePage::FindItem(int id) const
{
    for (const OptionGroup& group : m_groups)
        for (const OptionItem& item : group.items)
            if (item.id == id)
                return &item;
    return nullptr;
}

// The name is the id in decimal, as MakeOptionProperty gives it: item 12 is found as "12", in the
// grouped and in the sorted view alike.
wxPGProperty* COptionsBasePage::GetItem(int id) const
{
    return GetGrid() && FindItem(id) ? GetGrid()->GetPropertyByName(wxString::Format(L"%d", id)) : nullptr;
}

void COptionsBasePage::OnPropertyChanged(wxPGProperty* property)
{
    // The event may name a part of a composite property, such as the size of a font. The id leads
    // from the part to the whole item, whose complete value is then read.
    const int id = OptionItemId(property);
    const OptionItem* item = FindItem(id);
    if (wxPGProperty* own = GetItem(id); item && own)
        ReadOptionProperty(*item, *own);
}

void COptionsBasePage::OnSelected(wxPGProperty* property)
{
    // A category or an empty selection gives no item, and both texts are cleared.
    const OptionItem* item = FindItem(OptionItemId(property));
    if (m_pDescriptionName && m_pDescription)
    {
        m_pDescriptionName->SetLabelText(item ? item->label : L"");
        m_pDescription->SetLabelText(item ? item->description : L"");
        // Wrap puts line breaks into the label itself, so it has to follow each new text.
        m_pDescription->Wrap(m_pDescription->GetSize().GetWidth());
    }
}

void COptionsBasePage::OnAlphabetic()
{
    // The validator moves this value only when the page's data is transferred, so the click has to
    // flip it here.
    m_bAlphabetic = !m_bAlphabetic;
    CVMFCPropertyGridCtrl* grid = GetGrid();
    if (!grid)
        return;
    // Built anew from the live fields: the grid's own non-category mode loses items of the groups.
    grid->Clear();
    if (!m_bAlphabetic)
    {
        FillProperties();
        return;
    }
    std::vector<const OptionItem*> items;
    for (const OptionGroup& group : m_groups)
        for (const OptionItem& item : group.items)
            items.push_back(&item);
    // Stable, so items whose labels differ only in case, or not at all, stay in page order.
    std::stable_sort(items.begin(), items.end(),
                     [](const OptionItem* a, const OptionItem* b)
                     { return wxString(a->label).CmpNoCase(b->label) < 0; });
    // The sorted view has no categories. The properties carry the same names and ids as before, so
    // changes and descriptions work unchanged.
    for (const OptionItem* item : items)
        grid->Append(MakeOptionProperty(*item, grid->GetListDelimiter()));
    grid->FitLabelColumn();
}

bool COptionsBasePage::DoDataExchange(bool save)
{
    // The open edit is committed before the base takes the page's data; committing it raises the
    // change event that writes the field.
    if (save && GetGrid() && !GetGrid()->CommitChangesFromEditor())
        return false;
    return CVMFCPropertyPage::DoDataExchange(save);
}

bool COptionsBasePage::OnApply()
{
    if (!CVMFCPropertyPage::OnApply())
        return false;
    // The flag is only ever set here and stays set; COptionsDlg::OnApplied asks for it afterwards.
    if (m_pOptions && !m_pOptions->Save())
        m_bSaveFailed = true;
    return true;
}

void COptionsBasePage::OnCancel()
{
    // Edits are already in the live fields, so reading the file again is what undoes them. A page
    // without a set has nothing to go back to and keeps its changes.
    if (m_pOptions)
        m_pOptions->Load();
}
