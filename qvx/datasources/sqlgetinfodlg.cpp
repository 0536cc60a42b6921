/*
 * Sends one numeric information code to the driver and shows the reply as text. OnInitDialog
 * settles which data source m_DSN names; each click on the button then runs OnGo, which reads the
 * code, finds the open database, lets Ask query it and shows the result. Validators link the two
 * text controls to m_strCode and m_strAnswer, so OnGo frames the query with UpdateData(true) and
 * UpdateData(false).
 */
#include "sqlgetinfodlg.h"

#include "driverinfocontrols.h"
#include "vdatabase.h"

#include "platform/odbctext.h"
#include "platform/windowids.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include <algorithm>

CSQLGetInfoDlg::CSQLGetInfoDlg(wxWindow* parent) : CVDialog(IDD, parent, L"SQLGetInfo") {}

void CSQLGetInfoDlg::CreateControls()
{
    using platform::WindowId;
    auto* fields = new wxFlexGridSizer(2, wxSize(8, 6));
    fields->AddGrowableCol(1);
    m_Source.AddTo(this, fields);
    fields->Add(new wxStaticText(this, wxID_ANY, L"Code:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* codeRow = new wxBoxSizer(wxHORIZONTAL);
    auto* code = new wxTextCtrl(this, WindowId(IDC_CODE));
    code->SetValidator(wxGenericValidator(&m_strCode));
    codeRow->Add(code, 1, wxALIGN_CENTER_VERTICAL);
    auto* go = new wxButton(this, WindowId(IDC_GO), L"Go!");
    // As the default button it also answers the Enter key, so a code can be typed and sent without
    // the mouse.
    go->SetDefault();
    go->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnGo(); });
    codeRow->Add(go, 0, wxLEFT, 6);
    fields->Add(codeRow, 1, wxEXPAND);

    auto* answer = new wxTextCtrl(this, WindowId(IDC_ANSWER), wxString(), wxDefaultPosition, wxSize(-1, 90),
                                  wxTE_MULTILINE | wxTE_READONLY);
    answer->SetValidator(wxGenericValidator(&m_strAnswer));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, WindowId(IDC_HEADER), L"ODBC Informationen"), 0,
               wxLEFT | wxRIGHT | wxTOP, 10);
    sizer->Add(
        new wxStaticText(
            this, wxID_ANY,
            L"Hier kann der Rückgabewert für SQLGetInfo für einen ODBC-Code (sql.h) ausgelesen werden."),
        0, wxALL, 10);
    sizer->Add(fields, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    sizer->Add(answer, 1, wxEXPAND | wxALL, 10);
    sizer->Add(new wxButton(this, WindowId(1), L"Schließen"), 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
}

bool CSQLGetInfoDlg::OnInitDialog()
{
    // m_DSN goes in by reference, and OnGo searches for the database with the value it has after
    // this call.
    m_Source.Resolve(m_DSN);
    CVDialog::OnInitDialog();
    SetHeader(IDC_HEADER);
    return true;
}

wxString CSQLGetInfoDlg::Ask(CVDatabase& database, int code)
{
    // The length first: some drivers write past a fixed buffer. The buffer holds at least 128
    // bytes, the whole answer and a zero unit the driver is never given.
    SQLSMALLINT length = 0;
    // Without a buffer the driver reports only the length in bytes. The return code is not needed:
    // if the call leaves length at 0, the minimum size below applies.
    SQLGetInfoW(database.m_hdbc, SQLUSMALLINT(code), nullptr, 0, &length);
    // Converts bytes to units, a negative length counting as 0. With 2-byte units the minimum is
    // 64; a reply of 200 bytes needs 100 + 2 = 102 units, the two extra ones for the driver's
    // terminator and the withheld zero.
    const size_t units = std::max<size_t>(128 / sizeof(SQLWCHAR),
                                          size_t(std::max<SQLSMALLINT>(length, 0)) / sizeof(SQLWCHAR) + 2);
    std::vector<SQLWCHAR> buffer(units, 0);
    // The size is given in bytes and leaves out the last unit: 64 units of 2 bytes are announced
    // as 126 bytes.
    const SQLRETURN rc = SQLGetInfoW(database.m_hdbc, SQLUSMALLINT(code), buffer.data(),
                                     SQLSMALLINT((units - 1) * sizeof(SQLWCHAR)), &length);
    buffer.back() = 0;
    const wxString text = platform::FromSqlText(buffer.data());
    // Judged by itself: an earlier failure must not decide this answer.
    database.m_nLastResult = SQL_SUCCESS;
    return wxString::Format(database.CheckStmt(rc) ? L"OK %s" : L"#ERROR %s#", text);
}

void CSQLGetInfoDlg::OnGo()
{
    UpdateData(true);
    // Looked up again on each click, as the connection may have been closed since the last one.
    // Without an open database the previous answer stays on screen.
    CVDatabase* database = DriverInfo::FindOpenDatabase(m_DSN);
    if (!database)
        return;
    try
    {
        // Text that does not start with a number converts to 0, so an empty field asks for code 0.
        m_strAnswer = Ask(*database, wxAtoi(m_strCode));
    }
    catch (const std::exception&)
    {
        m_strAnswer = L"#ERROR#";
    }
    UpdateData(false);
}
