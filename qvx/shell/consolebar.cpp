/*
 * Collects reports as rows and shows them in a virtual list that asks for its texts and icons
 * while drawing. AddMessage appends to m_Rows, and GetRow counts from the back, so each new report
 * shifts the row numbers of the older ones by one; code that holds a row number across an append
 * must allow for that. Toolbar buttons and the details dialog both act through RunCommand, which
 * moves the list's own selection, the one record of the current row. Saving and copying format the
 * stored rows, not the list.
 */
#include "consolebar.h"

#include "consoledlg.h"
#include "textfunctions.h"

#include "shell/appservices.h"
#include "shell/optionsmanager.h"

#include "velkit/core/vcommands.h"
#include "velkit/core/vfilename.h"
#include "velkit/core/vmakros.h"
#include "velkit/ui/vmainframe.h"
#include "velkit/ui/vtoolbar.h"

#include "platform/atomicfile.h"
#include "platform/messagebox.h"
#include "platform/windowids.h"

#include <wx/artprov.h>
#include <wx/datetime.h>
#include <wx/filedlg.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr int ICON_SIZE = 16;

struct ToolText
{
    // An id of 0 marks a separator; such an entry has no art or tip.
    unsigned id;
    const char* art;
    const wchar_t* tip;
};

const ToolText TOOLS[] = {
    {CConsoleBar::ID_SELECT_OLDER, wxART_GO_DOWN, L"Markierung nach oben verschieben"},
    {CConsoleBar::ID_SELECT_NEWER, wxART_GO_UP, L"Markierung nach unten verschieben"},
    {0, nullptr, nullptr},
    {CConsoleBar::ID_DETAILS, wxART_INFORMATION, L"Zeigt die Details zum markierten Eintrag"},
    {CConsoleBar::ID_CLEAR, wxART_DELETE, L"Die gesamte Anzeige löschen"},
    {0, nullptr, nullptr},
    {CConsoleBar::ID_SAVE, wxART_FILE_SAVE, L"Speichert das aktive Dokument."},
};

// A regular file is replaced whole; a device or pipe the person chose is written into, never
// replaced by a file of ours. False with errno set when the bytes did not all arrive.
bool WriteLog(const wxString& path, const std::string& bytes)
{
    // A path that can't be examined, such as a file that does not exist yet, also takes the
    // replacing way.
    struct stat info;
    if (stat(path.fn_str(), &info) != 0 || S_ISREG(info.st_mode))
        return platform::ReplaceFile(path, bytes.data(), bytes.size());
    // Without O_CREAT, a device or pipe that vanished since the check makes this fail instead of
    // leaving a new plain file.
    const int fd = open(path.fn_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return false;
    size_t written = 0;
    // A pipe may take only part of the bytes at once: if 4096 of 10000 are accepted, the next turn
    // goes on at offset 4096.
    while (written < bytes.size())
    {
        const ssize_t result = write(fd, bytes.data() + written, bytes.size() - written);
        // A signal came before anything was written; the same bytes are tried again.
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
        {
            // The error is saved because close may overwrite errno. A result of 0 sets no errno,
            // so EIO stands in for it.
            const int error = result < 0 ? errno : EIO;
            close(fd);
            errno = error;
            return false;
        }
        written += size_t(result);
    }
    // Some write errors are reported only at closing, so its result counts too.
    return close(fd) == 0;
}
} // namespace

CConsoleBar::ReportList::ReportList(CConsoleBar& owner)
    : wxListCtrl(&owner, platform::WindowId(IDC_LIST), wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES | wxBORDER_NONE),
      m_Owner(owner)
{
}

// GetRow does not check its index, so the bounds are tested here. Columns 0 and 1 are time and
// source, any other is the text.
wxString CConsoleBar::ReportList::OnGetItemText(long item, long column) const
{
    if (item < 0 || item >= m_Owner.GetRowCount())
        return wxString();
    const Row& row = m_Owner.GetRow(int(item));
    return column == 0 ? row.time : column == 1 ? row.source : row.text;
}

// The level doubles as the index into the image list, which is why the constructor adds the icons
// in level order 0 to 4. -1 means no image.
int CConsoleBar::ReportList::OnGetItemImage(long item) const
{
    return item < 0 || item >= m_Owner.GetRowCount() ? -1 : m_Owner.GetRow(int(item)).level;
}

CConsoleBar::CConsoleBar(wxWindow* parent, wxWindowID id) : CVDockablePane(parent, id)
{
    m_pToolbar =
        new CVToolbar(this, platform::WindowId(IDR_TOOLBAR), wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_HORZ_TEXT);
    m_pToolbar->SetName(L"Console");
    for (const ToolText& tool : TOOLS)
    {
        if (tool.id == 0)
        {
            m_pToolbar->AddSeparator();
            continue;
        }
        // Only the clear button carries a visible label; the others show just their icon and tip.
        const wxString label = tool.id == ID_CLEAR ? wxString(L"Löschen") : wxString();
        m_pToolbar->AddTool(platform::WindowId(int(tool.id)), label,
                            wxArtProvider::GetBitmap(tool.art, wxART_TOOLBAR, wxSize(ICON_SIZE, ICON_SIZE)),
                            tool.tip);
    }
    // The tools get their place and size only here, so this must follow the last AddTool.
    m_pToolbar->Realize();

    m_pImages = std::make_unique<wxImageList>(ICON_SIZE, ICON_SIZE, true, 5);
    for (int level = 0; level < 5; ++level)
        m_pImages->Add(LevelIcon(level, ICON_SIZE));
    m_pList = new ReportList(*this);
    // SetImageList does not pass ownership on, so m_pImages must keep the icons alive while the
    // list uses them.
    m_pList->SetImageList(m_pImages.get(), wxIMAGE_LIST_SMALL);
    m_pList->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    // 150 pixels, or what the time needs in this font and its icon.
    const int timeWidth = std::max(150, m_pList->GetTextExtent(L"00.00.0000 00:00:00").x + ICON_SIZE + 16);
    m_pList->AppendColumn(L"Zeit", wxLIST_FORMAT_LEFT, timeWidth);
    m_pList->AppendColumn(L"Quelle", wxLIST_FORMAT_LEFT, 200);
    m_pList->AppendColumn(L"Meldung", wxLIST_FORMAT_LEFT, 600);
    SetContentControl(m_pList);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pToolbar, 0, wxEXPAND);
    sizer->Add(m_pList, 1, wxEXPAND | wxALL, 1);
    SetSizer(sizer);

    for (const ToolText& tool : TOOLS)
    {
        if (tool.id == 0)
            continue;
        // The same mapping as in AddTool; with a different id the button's events would not find
        // these handlers.
        const int windowId = platform::WindowId(int(tool.id));
        // Bound on the pane: the toolbar's commands stop here and never reach the frame.
        Bind(
            wxEVT_MENU, [this, id = tool.id](wxCommandEvent&) { RunCommand(id); }, windowId);
        Bind(
            wxEVT_UPDATE_UI,
            [this, id = tool.id](wxUpdateUIEvent& event) { event.Enable(IsCommandEnabled(id)); }, windowId);
    }
    // The main window's copy command (Ctrl+C) while the log has the focus; the main window hands
    // it to the pane alone.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { CopySelected(); }, platform::WindowId(int(ID_EDIT_COPY)));
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(GetSelectedRow() >= 0); },
        platform::WindowId(int(ID_EDIT_COPY)));
    m_pList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { ShowDetails(); });
    // Other keys are skipped on to the list, which needs them for moving the selection.
    m_pList->Bind(wxEVT_KEY_DOWN,
                  [this](wxKeyEvent& event)
                  {
                      if (event.GetModifiers() == wxMOD_CONTROL && event.GetKeyCode() == 'C')
                          CopySelected();
                      else
                          event.Skip();
                  });
    // The pane itself has no use for the keyboard; passing the focus on lets the key handler above
    // work.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { m_pList->SetFocus(); });
}

// Types not named here, whatever their number, become level 4.
int CConsoleBar::LevelOfType(int type)
{
    switch (type)
    {
    case REPORT_NONE:
        return 0;
    case REPORT_INFO:
        return 1;
    case REPORT_WARNING:
        return 2;
    case REPORT_ERROR:
        return 3;
    default:
        return 4;
    }
}

wxString CConsoleBar::LevelTitle(int level)
{
    switch (level)
    {
    case 0:
        return L"System-Meldung (Debug)";
    case 1:
        return L"Information.";
    case 2:
        return L"Warnung!";
    case 3:
        return L"Fehler.";
    case 4:
        return L"System-Meldung.";
    default:
        return L"System-Meldung";
    }
}

wxBitmap CConsoleBar::LevelIcon(int level, int size)
{
    const char* art = level == 2   ? wxART_WARNING
                      : level == 3 ? wxART_ERROR
                      : level <= 1 ? wxART_INFORMATION
                                   : wxART_EXECUTABLE_FILE;
    return wxArtProvider::GetBitmap(art, wxART_MESSAGE_BOX, wxSize(size, size));
}

// Adds the report as row 0 and keeps the selection on the report it was on. An error may first
// bring the pane into view, and the report or the options may open the details at the end, when
// the row exists.
void CConsoleBar::AddMessage(const CVReport& report)
{
    const wxDateTime now = wxDateTime::Now();
    const int level = LevelOfType(report.m_nType);
    const COptionsConsole& options = AppServices::GetOptions().Console;
    if (level == 3 && options.AutoShowGlobal)
    {
        if (auto* frame = wxDynamicCast(wxGetTopLevelParent(this), CVMainFrame))
        {
            frame->GetDockingManager().GetPane(this).Show();
            frame->GetDockingManager().Update();
        }
        m_pList->SetFocus();
    }
    // Level 4 is the highest number but not the worst: levels 2, 3, 4 in turn leave the worst
    // level at 3. Levels 0 and 4 never change it.
    if (level >= 1 && level <= 3 && level > m_nWorstLevel)
        m_nWorstLevel = level;

    // Read before the append, because afterwards the same number means a different report.
    const int selected = GetSelectedRow();
    // With three rows, row 0 is m_Rows[2]; after this append it is m_Rows[3] and the former row 0
    // is row 1.
    m_Rows.push_back({now.Format(L"%d.%m.%Y %H:%M:%S"),
                      report.m_strSource.empty() ? CString(L"System") : report.m_strSource, report.GetText(),
                      level});
    // The count must grow before the selection moves: with three rows and row 2 selected, the new
    // place is row 3, which did not exist until now.
    m_pList->SetItemCount(long(m_Rows.size()));
    // The selected report stays selected: it moved one row down.
    if (selected >= 0)
    {
        m_pList->SetItemState(selected, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_pList->SetItemState(selected + 1, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    // Every row now shows another report than before, so all of them are redrawn, not just the new
    // one.
    m_pList->RefreshItems(0, long(m_Rows.size()) - 1);
    wxBell();

    if (report.m_bShowDialog || (level == 3 && options.AutoShowMessageBox))
    {
        // The dialog shows the selected row, so the new report has to be selected first.
        SelectRow(0);
        ShowDetails();
    }
}

// The search starts before the first row; the list allows a single selection, so the first hit is
// the only one.
int CConsoleBar::GetSelectedRow() const
{
    return int(m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

bool CConsoleBar::SelectRow(int index)
{
    if (index < 0 || index >= GetRowCount())
        return false;
    const int previous = GetSelectedRow();
    if (previous >= 0 && previous != index)
        m_pList->SetItemState(previous, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_pList->SetItemState(index, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                          wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_pList->EnsureVisible(index);
    m_pList->RefreshItem(index);
    return true;
}

// Setting the worst level back to 0 lets the next information report count again.
void CConsoleBar::ClearAll()
{
    m_Rows.clear();
    m_pList->SetItemCount(0);
    m_pList->Refresh();
    m_nWorstLevel = 0;
}

void CConsoleBar::ShowDetails()
{
    CConsoleDlg dialog(*this);
    dialog.DoModal();
}

// Goes through GetRow, so the order is that of the list and not that of m_Rows.
std::string CConsoleBar::FormatLines() const
{
    std::string lines;
    for (int index = 0; index < GetRowCount(); ++index)
    {
        const Row& row = GetRow(index);
        lines += wxString::Format(L"%s;%s;%s\n", row.time, row.source, row.text).utf8_string();
    }
    return lines;
}

void CConsoleBar::SaveAs()
{
    CVFileName file(KT::MAKROS::Makro(L"$(.WorkingDir)") + L"/");
    if (!file.SelectFile(false, L"Log speichern unter", L"txt", wxString(), wxFD_OVERWRITE_PROMPT,
                         L"Text-Datei (*.txt)|*.txt|Alle Dateien (*)|*||", this))
        return;
    // Formatted after the file dialog has closed, so reports that arrived while it was open are in
    // the file.
    const std::string lines = FormatLines();
    // Keeps an error left over from earlier calls out of the message below.
    errno = 0;
    if (!WriteLog(file.GetPathFileNameExt(), lines))
    {
        // Copied at once, since building the message can change errno.
        const int error = errno;
        platform::ShowMessageBox(wxString::Format(L"Die Datei '%s' konnte nicht geschrieben werden.\n%s",
                                                  file.GetPathFileNameExt(), wxSysErrorMsgStr(error)),
                                 wxOK | wxICON_ERROR);
    }
}

void CConsoleBar::CopySelected() const
{
    const int selected = GetSelectedRow();
    if (selected < 0)
        return;
    const Row& row = GetRow(selected);
    CopyToClipboard(wxString::Format(L"%s;%s;%s", row.time, row.source, row.text));
}

// With three rows, the older command is off at row 2 and the newer one at row 0; with no
// selection, -1, both are off.
bool CConsoleBar::IsCommandEnabled(unsigned command) const
{
    const int selected = GetSelectedRow();
    switch (command)
    {
    case ID_SELECT_OLDER:
        return selected >= 0 && selected < GetRowCount() - 1;
    case ID_SELECT_NEWER:
        return selected > 0;
    case ID_DETAILS:
        return m_pList->GetSelectedItemCount() == 1;
    case ID_CLEAR:
    case ID_SAVE:
        return GetRowCount() > 0;
    default:
        return false;
    }
}

// Older means a higher row number. The details dialog calls this directly, without asking
// IsCommandEnabled, so each case must cope with a missing selection or the end of the list;
// SelectRow rejects numbers outside the rows.
void CConsoleBar::RunCommand(unsigned command)
{
    const int selected = GetSelectedRow();
    switch (command)
    {
    case ID_SELECT_OLDER:
        // Without this test, no selection would give -1 + 1 = 0 and select the newest row.
        if (selected >= 0)
            SelectRow(selected + 1);
        break;
    case ID_SELECT_NEWER:
        if (selected >= 0)
            SelectRow(selected - 1);
        break;
    case ID_DETAILS:
        ShowDetails();
        break;
    case ID_CLEAR:
        ClearAll();
        break;
    case ID_SAVE:
        SaveAs();
        break;
    default:
        break;
    }
}
