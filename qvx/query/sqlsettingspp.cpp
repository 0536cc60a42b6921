/*
 * Builds a settings page from two groups of controls and moves their values between the controls
 * and the page object's members. The constructor takes the starting values, CreateControls makes
 * the controls, and DoDataExchange carries the values in either direction, the checks by its own
 * table and the edits through validators that point at the members. UpdateEnabling then brings the
 * dependent controls in line with the checks. Because of those pointers the page object must live
 * as long as its edits are in use.
 */
#include "sqlsettingspp.h"

#include "qvx/shell/optionsmanager.h"

#include "platform/messagebox.h"
#include "platform/windowids.h"

#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valnum.h>

#include <limits>

namespace
{
constexpr int IDD_SQL_SETTINGS = 515;
// The control ids link what CreateControls makes with the lookups in DoDataExchange and
// UpdateEnabling, so two controls of the page must not share a number.
constexpr int IDC_TABULAR_VIEW = 1066;
constexpr int IDC_OUTPUT_WINDOW = 1067;
constexpr int IDC_REPEAT_SECONDS = 1122;
constexpr int IDC_MAX_REPETITIONS = 1123;
constexpr int IDC_REPEAT = 1124;
constexpr int IDC_MAX_REPETITIONS_ON = 1125;
constexpr int IDC_SECONDS_LABEL = 1126;
constexpr int IDC_MAX_ROWS = 1138;

// Digits only while typing (wx's integer validator); a text that is no number in the field's range
// is refused with a message, as wx 3.2's validator takes it silently.
template <typename T> class CDigitsValidator : public wxIntegerValidator<T>
{
public:
    // A minimum of 0 keeps the minus sign from being typed.
    explicit CDigitsValidator(T* value) : wxIntegerValidator<T>(value, wxNUM_VAL_DEFAULT) { this->SetMin(0); }
    // wx keeps a clone of the validator passed to a control; the copy points at the same value, so
    // the transfer still reaches the member.
    wxObject* Clone() const override { return new CDigitsValidator(*this); }
    bool Validate(wxWindow*) override
    {
        auto* control = wxDynamicCast(this->GetWindow(), wxTextCtrl);
        // A disabled edit passes unchecked, so that text in a field the person cannot reach does
        // not block the sheet.
        if (!control || !control->IsEnabled())
            return true;
        const wxString text = control->GetValue();
        unsigned long long value = 0;
        // The first two tests refuse empty text, signs and blanks, ToULongLong a number too long
        // for 64 bits, and the last one what T cannot hold. With a 32-bit int, 2147483647 passes
        // and 2147483648 is refused.
        if (!text.empty() && text.find_first_not_of(L"0123456789") == wxString::npos &&
            text.ToULongLong(&value) &&
            value <= static_cast<unsigned long long>(std::numeric_limits<T>::max()))
            return true;
        platform::ShowMessageBox(L"Geben Sie eine ganze Zahl ein.", wxOK | wxICON_EXCLAMATION);
        control->SetFocus();
        control->SelectAll();
        return false;
    }
};

bool Checked(wxWindow* control)
{
    // A null pointer or a control of another class counts as not checked.
    auto* check = wxDynamicCast(control, wxCheckBox);
    return check && check->GetValue();
}
} // namespace

CSQLSettingsPP::CSQLSettingsPP(const COptionsManager& options)
    : CVPropertyPage(IDD_SQL_SETTINGS, L"Allgemeines"), m_bTabularView(options.Grid.AutoShow),
      m_bOutputWindow(options.Console.AutoShowLocal), m_nMaxRows(options.Grid.MaxRows)
{
}

void CSQLSettingsPP::CreateControls(wxWindow* page)
{
    using platform::WindowId;
    const int gap = page->FromDIP(6);

    auto* output = new wxStaticBoxSizer(wxVERTICAL, page, L" Ausgabe ");
    wxWindow* box = output->GetStaticBox();
    output->Add(new wxCheckBox(box, WindowId(IDC_TABULAR_VIEW),
                               L"Tabellarische Ansicht für SELECT-Statements verwenden"),
                0, wxALL, gap);
    output->Add(new wxCheckBox(box, WindowId(IDC_OUTPUT_WINDOW), L"Ausgabefenster für Meldungen verwenden"),
                0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    auto* rowsLine = new wxBoxSizer(wxHORIZONTAL);
    rowsLine->Add(new wxStaticText(box, wxID_ANY, L"Maximale Anzahl darzustellender Zeilen:"), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    // The edit is created empty; its validator fills it from m_nMaxRows when DoDataExchange loads
    // the page.
    rowsLine->Add(new wxTextCtrl(box, WindowId(IDC_MAX_ROWS), wxString(), wxDefaultPosition,
                                 wxSize(page->FromDIP(80), -1), 0, CDigitsValidator<long>(&m_nMaxRows)));
    output->Add(rowsLine, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);

    auto* plan = new wxStaticBoxSizer(wxVERTICAL, page, L" Ausführungsplan ");
    box = plan->GetStaticBox();
    auto* repeatLine = new wxBoxSizer(wxHORIZONTAL);
    repeatLine->Add(new wxCheckBox(box, WindowId(IDC_REPEAT), L"Wiederholung der Ausführung nach"), 0,
                    wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    repeatLine->Add(new wxTextCtrl(box, WindowId(IDC_REPEAT_SECONDS), wxString(), wxDefaultPosition,
                                   wxSize(page->FromDIP(60), -1), 0,
                                   CDigitsValidator<int>(&m_nRepeatSeconds)),
                    0, wxRIGHT, gap);
    repeatLine->Add(new wxStaticText(box, WindowId(IDC_SECONDS_LABEL), L"Sekunden"), 0,
                    wxALIGN_CENTER_VERTICAL);
    plan->Add(repeatLine, 0, wxALL, gap);
    auto* maxLine = new wxBoxSizer(wxHORIZONTAL);
    maxLine->Add(new wxCheckBox(box, WindowId(IDC_MAX_REPETITIONS_ON), L"Maximale Anzahl an Wiederholungen:"),
                 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    maxLine->Add(new wxTextCtrl(box, WindowId(IDC_MAX_REPETITIONS), wxString(), wxDefaultPosition,
                                wxSize(page->FromDIP(60), -1), 0, CDigitsValidator<int>(&m_nMaxRepetitions)));
    plan->Add(maxLine, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(output, 0, wxEXPAND | wxALL, page->FromDIP(10));
    top->Add(plan, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, page->FromDIP(10));
    top->Hide(plan);
    page->SetSizer(top);
    // The edits sit inside the group boxes.
    page->SetExtraStyle(page->GetExtraStyle() | wxWS_EX_VALIDATE_RECURSIVELY);

    // Check events are command events and climb from the group box to the page, so they can be
    // caught there by id.
    for (int id : {IDC_REPEAT, IDC_MAX_REPETITIONS_ON})
        page->Bind(
            wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateEnabling(); }, WindowId(id));
}

bool CSQLSettingsPP::DoDataExchange(bool save)
{
    struct Check
    {
        int id;
        int* value;
    };
    // A further check on the page needs a line here, as no validator moves it.
    const Check checks[] = {{IDC_TABULAR_VIEW, &m_bTabularView},
                            {IDC_OUTPUT_WINDOW, &m_bOutputWindow},
                            {IDC_REPEAT, &m_bRepeat},
                            {IDC_MAX_REPETITIONS_ON, &m_bMaxRepetitions}};
    wxWindow* page = GetPageWindow();
    // Validation comes before anything is stored, so a refused edit leaves the members as they
    // were.
    if (save && !page->Validate())
        return false;
    // The edits hold their values through their validators; the checks are moved here.
    for (const Check& check : checks)
        if (auto* box = wxDynamicCast(GetDlgItem(check.id), wxCheckBox))
        {
            if (save)
                *check.value = box->GetValue() ? 1 : 0;
            else
                box->SetValue(*check.value != 0);
        }
    const bool moved = save ? page->TransferDataFromWindow() : page->TransferDataToWindow();
    // SetValue sends no check event, so after loading the enabling has to be brought up to date
    // here.
    UpdateEnabling();
    return moved;
}

void CSQLSettingsPP::UpdateEnabling()
{
    wxWindow* repeat = GetDlgItem(IDC_REPEAT);
    const bool repeatOn = repeat && Checked(repeat);
    _EnableWindow(IDC_REPEAT_SECONDS, repeatOn);
    _EnableWindow(IDC_SECONDS_LABEL, repeatOn);
    _EnableWindow(IDC_MAX_REPETITIONS_ON, repeatOn);
    // The edit needs both checks: with the repeat check off, a ticked maximum check still leaves
    // it disabled.
    _EnableWindow(IDC_MAX_REPETITIONS, repeatOn && Checked(GetDlgItem(IDC_MAX_REPETITIONS_ON)));
}
