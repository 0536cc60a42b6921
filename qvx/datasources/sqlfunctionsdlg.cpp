/*
 * Shows for one data source which ODBC functions its driver supports. The constructor collects the
 * texts of the two head fields, CreateControls builds the controls, and OnInitDialog adds the
 * columns before FillFunctions writes one row per function. While writing rows FillFunctions also
 * counts per conformance level, and the counts become range and value of the three gauges. The
 * index into m_pLevels is the group number used for counting, so both must keep the order Core,
 * Level 1, Level 2.
 */
#include "sqlfunctionsdlg.h"

#include "driverinfocontrols.h"
#include "vdatabase.h"

#include "shell/aboutdlg.h"

#include "velconn/odbcfunctions.h"
#include "velconn/velmodbc.h"
#include "velkit/ui/vlistctrl.h"

#include "platform/windowids.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CSQLFunctionsDlg::CSQLFunctionsDlg(const CVDSN& dsn, wxWindow* parent)
    : CVDialog(
          CAboutDlg::AppIcon(32), L"Interface Conformance Level",
          L"All ODBC drivers must exhibit at least Core-level interface conformance. Because the features in "
          L"the Core level are those required by most generic interoperable applications, the driver can "
          L"work "
          L"with such applications.",
          IDD, parent, L"Interface Conformance Level"),
      m_DSN(dsn), m_strDSN(dsn.GetAsString())
{
    CString driver;
    // When the lookup fails, m_strDriver stays empty and construction goes on without an error.
    if (VELM::ODBC::GetDriverByDataSource(dsn, driver))
        m_strDriver = driver;
}

void CSQLFunctionsDlg::CreateControls()
{
    using platform::WindowId;
    auto* fields = new wxFlexGridSizer(2, wxSize(8, 6));
    fields->AddGrowableCol(1);
    DriverInfo::AddField(this, fields, L"Datasource:", IDC_DSN, &m_strDSN);
    DriverInfo::AddField(this, fields, L"ODBC Treiber:", IDC_DRIVER, &m_strDriver);

    m_pList = new CVListCtrl(this, WindowId(IDC_FUNCTIONS), wxDefaultPosition, wxSize(600, 300));
    auto* bars = new wxFlexGridSizer(2, wxSize(8, 4));
    bars->AddGrowableCol(1);
    const std::pair<int, const wchar_t*> levels[] = {{IDC_CORE, L"Core Interface Conformance:"},
                                                     {IDC_LEVEL1, L"Level 1 Interface Conformance:"},
                                                     {IDC_LEVEL2, L"Level 2 Interface Conformance:"}};
    // The position in the table above becomes the index in m_pLevels; reordering it would put the
    // counts of FillFunctions beside the wrong label.
    for (int level = 0; level < 3; ++level)
    {
        bars->Add(new wxStaticText(this, wxID_ANY, levels[level].second), 0, wxALIGN_CENTER_VERTICAL);
        // Range 1 with value 0 is an empty bar, and it stays that way when FillFunctions finds no
        // open database.
        m_pLevels[level] =
            new wxGauge(this, WindowId(levels[level].first), 1, wxDefaultPosition, wxSize(-1, 16));
        m_pLevels[level]->SetValue(0);
        bars->Add(m_pLevels[level], 1, wxEXPAND);
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(fields, 0, wxEXPAND | wxALL, 10);
    sizer->Add(m_pList, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    sizer->Add(bars, 0, wxEXPAND | wxALL, 10);
    sizer->Add(new wxButton(this, WindowId(1), L"Schließen"), 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
}

bool CSQLFunctionsDlg::OnInitDialog()
{
    CVDialog::OnInitDialog();
    const std::pair<const wchar_t*, int> columns[] = {
        {L"Funktion", 200}, {L"ID", 70}, {L"Compliance", 150}, {L"Level", 80}, {L"Unterstützt", 80}};
    for (const auto& [title, width] : columns)
        m_pList->AppendColumn(title, wxLIST_FORMAT_LEFT, width);
    // Needs the five columns above, because cells are written by column number 0 to 4. Widths are
    // measured only afterwards, when the texts are in place.
    FillFunctions();
    // The dialog grows with its columns, so the whole table shows side by side.
    const int tableWidth = FitColumnsToText(*m_pList);
    // Room for the vertical scroll bar is added to the table: 620 pixels of columns and a bar of
    // 17 give a minimum of 637. The -1 sets no minimum height, and the Fit below applies the new
    // width to the window.
    m_pList->SetMinSize(wxSize(tableWidth + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_pList), -1));
    GetSizer()->Fit(this);
    return true;
}

void CSQLFunctionsDlg::FillFunctions()
{
    CVDatabase* database = DriverInfo::FindOpenDatabase(m_DSN);
    if (!database)
        return;
    std::vector<unsigned> ids;
    VELM::ODBC::Functions::GetODBCFunctionIDs(ids);
    // Per level: functions, supported functions; a level text names its group by its first part.
    int counts[3][2] = {};
    for (unsigned id : ids)
    {
        wxString standard, name, level;
        VELM::ODBC::Functions::GetODBCFunctionName(int(id), standard, name, level);
        // Asked through the connection handle, so the answer is that of the driver behind this
        // connection.
        const bool supported = VELM::ODBC::Functions::IsSupported(database->m_hdbc, int(id));
        // Inserting at the current count appends, which keeps the order of the ids; the returned
        // row number addresses the other cells.
        const long row = m_pList->InsertItem(m_pList->GetItemCount(), name);
        m_pList->SetItem(row, 1, wxString::Format(L"%d", int(id)));
        m_pList->SetItem(row, 2, standard);
        m_pList->SetItem(row, 3, level);
        m_pList->SetItem(row, 4, supported ? L"Ja" : L"Nein");
        // The first match wins and case matters. A level text with none of the three parts gives
        // -1: the function is still listed, but no bar counts it.
        const int group = level.Contains(L"Core")      ? 0
                          : level.Contains(L"Level 1") ? 1
                          : level.Contains(L"Level 2") ? 2
                                                       : -1;
        if (group >= 0)
        {
            ++counts[group][0];
            // With 23 Core functions of which 20 are supported, counts[0] ends as {23, 20} and the
            // bar is filled to 20 of 23.
            counts[group][1] += supported ? 1 : 0;
        }
    }
    for (int group = 0; group < 3; ++group)
    {
        // The range has to come first: it is still 1 from CreateControls, and a value such as 20
        // would lie outside it.
        m_pLevels[group]->SetRange(counts[group][0]);
        m_pLevels[group]->SetValue(counts[group][1]);
    }
}
