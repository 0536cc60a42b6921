/*
 * Builds and runs the window of one SQL query: toolbar, status bar, an editor above a notebook of
 * output and result tabs, and the window side of the script runner it inherits from. OnCreateFrame
 * makes the parts in a fixed order, and AttachEditor later puts the editor into the splitter.
 * During a run the runner's reports go to the output pane, and RSRBegin and RSREnd give a tabular
 * result set its own grid and release it again. The list of grids, newest first, is what tab
 * handling, command routing and the status panes work from. Idle events keep the status panes
 * current.
 */
#include "sqlchildframe.h"

#include "gridbar.h"
#include "outputbar.h"
#include "sqldoc.h"

#include "datasources/vconnections.h"
#include "shell/appservices.h"
#include "shell/maincommands.h"
#include "shell/qorvexapp.h"

#include "velconn/velmodbc.h"
#include "velkit/core/vcommands.h"
#include "velkit/core/vplugin.h"
#include "velkit/core/vregistry.h"
#include "velkit/core/vreport.h"
#include "velkit/ui/vstatusbar.h"
#include "velkit/ui/vtoolbar.h"
#include "velkit/ui/vtoolbarcombobox.h"

#include "platform/messagebox.h"
#include "platform/windowids.h"

#include <wx/artprov.h>
#include <wx/aui/auibook.h>
#include <wx/dcmemory.h>
#include <wx/splitter.h>
#include <wx/stc/stc.h>
#include <wx/utils.h>

#include <algorithm>

// Lets wxWidgets create the frame from its class information, which needs a constructor without
// arguments; the child windows are therefore made later, in OnCreateFrame.
wxIMPLEMENT_DYNAMIC_CLASS(CSQLChildFrame, CVChildFrame);

using namespace MainCommand;

namespace
{
// Zero-based field numbers of the status bar. They index the widths array in CreateIndicators, so
// a new pane needs a width there and a higher PANE_COUNT.
constexpr int ID_PANE_DSN = 0;
constexpr int ID_PANE_DRIVER = 1;
constexpr int ID_PANE_GRID_SIZE = 2;
constexpr int ID_PANE_GRID_CELL = 3;
constexpr int ID_PANE_RUN = 4;

// One entry of the toolbar table. Command 0 stands for a separator, and its art is then not read.
struct ToolButton
{
    unsigned command;
    const char* art;
};

// The window's toolbar; the data-source combo follows the buttons.
const ToolButton SQL_TOOLBAR[] = {
    {ID_RUN, wxART_GO_FORWARD},
    {ID_CHECK, wxART_TICK_MARK},
    {ID_END_BATCH, wxART_CROSS_MARK},
    {0, nullptr},
    {ID_CLOSE_RESULTS, wxART_DELETE},
    {ID_VIEW_OUTPUT, wxART_REPORT_VIEW},
    {ID_EXECUTION_PROPERTIES, wxART_EXECUTABLE_FILE},
    {0, nullptr},
};

// The status bar's seven icons: not connected, connected, two spare marks, then the run states
// wait, done and failed.
const wxColour STATUS_ICON_COLOURS[] = {
    wxColour(0x90, 0x90, 0x90), wxColour(0x20, 0xA0, 0x20), wxColour(0x40, 0x70, 0xD0),
    wxColour(0xD0, 0x90, 0x20), wxColour(0xE0, 0xC0, 0x20), wxColour(0x20, 0xA0, 0x20),
    wxColour(0xD0, 0x20, 0x20),
};

// Draws a 12-pixel disc with a darker rim, centred in a 16 by 16 bitmap whose remaining area has
// the status bar's mask colour.
wxBitmap MakeStatusIcon(const wxColour& colour)
{
    wxBitmap bitmap(16, 16);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(CVStatusBar::MASK_COLOUR));
    dc.Clear();
    dc.SetPen(wxPen(colour.ChangeLightness(60)));
    dc.SetBrush(wxBrush(colour));
    dc.DrawEllipse(2, 2, 12, 12);
    // The bitmap must be released from the memory DC before it is handed out and used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// Climbs the parent chain from the window itself, so a window counts as within itself. A null
// window, such as the focus when no window of the program has it, gives false, and so does a null
// ancestor.
bool IsWithin(const wxWindow* window, const wxWindow* ancestor)
{
    for (; window; window = window->GetParent())
    {
        if (window == ancestor)
            return true;
    }
    return false;
}
} // namespace

// The runner receives this object as its message target. MessageTarget stands before
// CSQLScriptRunner in the list of bases, so that part is already constructed when the runner's
// constructor gets the pointer.
CSQLChildFrame::CSQLChildFrame()
    : CSQLScriptRunner(static_cast<platform::MessageTarget*>(this)), m_SettingsPP(AppServices::GetOptions())
{
    // lParam carries the address of a CVReport, which is read only during this call. Reports that
    // arrive before CreatePanes has made the output pane are dropped.
    BindMessage(WM_REPORT,
                [this](std::uintptr_t, std::intptr_t lParam)
                {
                    if (m_pOutputBar)
                        m_pOutputBar->AppendText(*reinterpret_cast<const CVReport*>(lParam));
                    return std::intptr_t(0);
                });
}

CSQLChildFrame::~CSQLChildFrame()
{
    // The timer stops first so that no batch tick reaches a half-dismantled frame. Grids and
    // observers are taken off the runner here, while the runner base and the child windows still
    // exist.
    m_BatchTimer.Stop();
    CloseResultGrids();
    if (m_pOutputBar)
        RemoveObserver(m_pOutputBar);
    // The plugins' observers belong to this frame: each is unregistered before its Delete, so the
    // runner is not left with a pointer to it. The output pane is only unregistered, as it goes
    // with its parent window.
    for (CVRecordsetObserver* observer : m_PluginObservers)
    {
        RemoveObserver(observer);
        observer->Delete();
    }
}

bool CSQLChildFrame::OnCreateFrame()
{
    // The order matters: AddObservers registers the output pane that CreatePanes makes, and the
    // idle handler from BindCommands writes to the status bar. If the status bar fails, creation
    // ends before any pane exists, which is why the destructor tests the output pane for null.
    CreateToolbar();
    if (!CreateIndicators())
        return false;
    CreatePanes();
    AddObservers();
    BindCommands();
    return true;
}

void CSQLChildFrame::CreateToolbar()
{
    m_pToolbar = new CVToolbar(this, platform::WindowId(IDR_SQL_TOOLBAR),
                               wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_HORZ_LAYOUT | wxAUI_TB_PLAIN_BACKGROUND);
    m_pToolbar->SetName(L"SQL Client Toolbar");
    for (const ToolButton& button : SQL_TOOLBAR)
    {
        if (!button.command)
        {
            m_pToolbar->AddSeparator();
            continue;
        }
        const CommandText* text = FindCommandText(button.command);
        // Menu texts carry the shortcut after a tab, so "Open\tCtrl+O" gives the label "Open". A
        // command without a text gets an empty label.
        const wxString label = text ? wxString(text->label).BeforeFirst(L'\t') : wxString();
        m_pToolbar->AddTool(platform::WindowId(int(button.command)), label,
                            wxArtProvider::GetBitmap(button.art, wxART_TOOLBAR, wxSize(16, 16)),
                            wxString(label).Remove(L'&'));
    }
    m_pDSNCombo = new CVToolbarComboBox(m_pToolbar, ID_DSN_COMBO, 300, wxCB_DROPDOWN | wxCB_READONLY);
    m_pToolbar->AddControl(m_pDSNCombo);
    // Realize lays out what was added before it, so tools and the combo have to be in place by
    // now.
    m_pToolbar->Realize();
    AddToolbarWindow(m_pToolbar);
}

bool CSQLChildFrame::CreateIndicators()
{
    m_pStatusBar =
        new CVStatusBar(this, wxID_ANY, wxSTB_SHOW_TIPS | wxSTB_ELLIPSIZE_END | wxFULL_REPAINT_ON_RESIZE);
    if (!m_pStatusBar->GetHandle())
        return false;
    // Fixed widths; a pane widens when a text it is given would not fit, so the data source's
    // name keeps its room until a large result needs more.
    const int widths[PANE_COUNT] = {-1, 180, 140, 140, 140};
    m_pStatusBar->SetFieldsCount(PANE_COUNT, widths);
    // The order of adding gives each icon its number, so the colour table must keep its order:
    // ICON_CONNECTED is 1 and picks the second colour, and the runner's states use 4 to 6.
    for (const wxColour& colour : STATUS_ICON_COLOURS)
        m_pStatusBar->AddBitmap(MakeStatusIcon(colour));
    // Goes through SetPane, which reads the bar, so m_pStatusBar has to be set and its fields and
    // icons made before this call.
    SetStatusText(L"Bereit", ICON_DONE);
    SetStatusBarWindow(m_pStatusBar);
    return true;
}

void CSQLChildFrame::CreatePanes()
{
    m_pSplitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxSP_LIVE_UPDATE | wxSP_3DSASH | wxSP_NO_XP_THEME);
    m_pSplitter->SetMinimumPaneSize(40);
    // Hidden until it holds the editor (AttachEditor).
    m_pSplitter->Hide();
    // Child of the splitter from the start but hidden; AddTab shows it when the first tab splits
    // the window.
    m_pTabs = new wxAuiNotebook(m_pSplitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS |
                                    wxAUI_NB_CLOSE_ON_ACTIVE_TAB);
    m_pTabs->Hide();
    // The page-close notice is missing from the list below because OnTabClose handles it on the
    // notebook and does not skip it, so it goes no further up.
    m_pTabs->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &CSQLChildFrame::OnTabClose, this);
    // The notebook's notices end at the splitter: the main frame's tab notebook above would take
    // them for its own pages. Not on the notebook itself, which learns of clicks on its tabs and
    // their close buttons through the same notices from its tab strip.
    const auto keep = [](wxAuiNotebookEvent&) {};
    // An empty handler is enough: an event that is handled without Skip does not travel on to the
    // parent windows.
    for (const auto type :
         {wxEVT_AUINOTEBOOK_PAGE_CHANGED, wxEVT_AUINOTEBOOK_PAGE_CHANGING, wxEVT_AUINOTEBOOK_PAGE_CLOSED,
          wxEVT_AUINOTEBOOK_BUTTON, wxEVT_AUINOTEBOOK_BEGIN_DRAG, wxEVT_AUINOTEBOOK_END_DRAG,
          wxEVT_AUINOTEBOOK_DRAG_MOTION, wxEVT_AUINOTEBOOK_DRAG_DONE, wxEVT_AUINOTEBOOK_ALLOW_DND,
          wxEVT_AUINOTEBOOK_TAB_RIGHT_DOWN, wxEVT_AUINOTEBOOK_TAB_RIGHT_UP, wxEVT_AUINOTEBOOK_TAB_MIDDLE_DOWN,
          wxEVT_AUINOTEBOOK_TAB_MIDDLE_UP, wxEVT_AUINOTEBOOK_BG_DCLICK})
        m_pSplitter->Bind(type, keep);
    // The notebook also tells of a focus when it adds its first tab, where no focus moved; the main
    // frame's tab notebook would make this window the active one for it, in the middle of a run
    // while the person works in another. Only a focus that came into this window goes on then.
    m_pSplitter->Bind(wxEVT_CHILD_FOCUS,
                      [this](wxChildFocusEvent& event)
                      {
                          if (IsActiveChild() || IsWithin(wxWindow::FindFocus(), this))
                              event.Skip();
                      });
    // The pane is a child of the notebook but no page of it yet. It becomes one through AddTab,
    // either from ShowOutputPane or from the show handler below.
    m_pOutputBar = new COutputBar(m_pTabs, platform::WindowId(IDC_OUTPUT), AppServices::GetOptions());
    m_pOutputBar->Hide();
    // A pane that shows itself (CVDockablePane::ShowPane) becomes a tab.
    m_pOutputBar->Bind(wxEVT_SHOW,
                       [this](wxShowEvent& event)
                       {
                           event.Skip();
                           // The notebook also shows a pane when its tab is selected; the index
                           // test keeps such a show event from adding the pane a second time.
                           if (event.IsShown() && m_pTabs->GetPageIndex(m_pOutputBar) == wxNOT_FOUND)
                               AddTab(m_pOutputBar, m_pOutputBar->GetLabel(), false);
                       });
    SetClientWindow(m_pSplitter);
    Bind(wxEVT_CLOSE_WINDOW, &CSQLChildFrame::OnClose, this);
}

void CSQLChildFrame::AddObservers()
{
    AddObserver(m_pOutputBar);
    CQorvexApp* app = CQorvexApp::Get();
    if (!app)
        return;
    CVPluginKernel& kernel = app->m_PluginKernel;
    // GetNextPlugin moves the position on and fills in the plugin, so the loop header has no step
    // of its own. A null plugin, or one that offers no observer, is passed over.
    for (auto position = kernel.GetFirstPluginPosition(); !kernel.IsEnd(position);)
    {
        CString path;
        CVPlugin* plugin = nullptr;
        kernel.GetNextPlugin(position, path, plugin);
        if (CVRecordsetObserver* observer = plugin ? plugin->CreateObserver() : nullptr)
        {
            // Remembered because the frame has to unregister and delete these observers in its
            // destructor.
            m_PluginObservers.push_back(observer);
            AddObserver(observer);
        }
    }
}

void CSQLChildFrame::AttachEditor(wxWindow* editor)
{
    m_pEditor = editor;
    // Moved while the splitter is hidden: a window moved into a shown one is shown by the toolkit
    // only once the program is idle again, and until then the keys typed into it are lost.
    editor->Reparent(m_pSplitter);
    SetClientWindow(m_pSplitter);
    // Starts with the editor alone. Tabs added before the editor came stay out of sight until the
    // next AddTab call makes the split.
    m_pSplitter->Initialize(editor);
    m_pSplitter->Show();
    Layout();
}

CSQLDoc* CSQLChildFrame::GetSQLDocument() const
{
    // Gives null both without a document and for a document of another class, so callers have to
    // test the result.
    return wxDynamicCast(GetDocument(), CSQLDoc);
}

// ---- tab group ----

void CSQLChildFrame::AddTab(wxWindow* pane, const wxString& caption, bool select)
{
    if (m_pTabs->GetPageIndex(pane) == wxNOT_FOUND)
        m_pTabs->AddPage(pane, caption, select);
    else if (select)
        m_pTabs->SetSelection(m_pTabs->GetPageIndex(pane));
    // Runs also for a pane that is already a tab, so a call made after the editor was attached
    // still brings the notebook into view.
    if (m_pEditor && !m_pSplitter->IsSplit())
    {
        m_pTabs->Show();
        // The editor gets half the height but at least 40 pixels: a height of 600 puts the sash at
        // 300, a height of 50 gives 40 instead of 25.
        m_pSplitter->SplitHorizontally(m_pEditor, m_pTabs, std::max(40, m_pSplitter->GetClientSize().y / 2));
    }
}

void CSQLChildFrame::RemoveTab(wxWindow* pane)
{
    // RemovePage takes the page out without destroying it, so the pane can become a tab again
    // later. A pane that is no tab is just hidden.
    const int index = m_pTabs->GetPageIndex(pane);
    if (index != wxNOT_FOUND)
        m_pTabs->RemovePage(size_t(index));
    pane->Hide();
    UnsplitWhenEmpty();
}

void CSQLChildFrame::UnsplitWhenEmpty()
{
    // Unsplit hides the notebook as well, which is why AddTab shows it again before each split.
    if (m_pTabs->GetPageCount() == 0 && m_pSplitter->IsSplit())
        m_pSplitter->Unsplit(m_pTabs);
}

bool CSQLChildFrame::IsOutputShown() const
{
    return m_pOutputBar && m_pTabs->GetPageIndex(m_pOutputBar) != wxNOT_FOUND;
}

void CSQLChildFrame::ShowOutputPane(bool show, bool activate)
{
    // When hiding, activate has no effect. When showing without it, as ShowOutput does, the
    // selected tab and the focus are left alone, so a run does not pull the user out of the
    // editor.
    if (!show)
    {
        RemoveTab(m_pOutputBar);
        return;
    }
    AddTab(m_pOutputBar, m_pOutputBar->GetLabel(), activate);
    if (activate)
        m_pOutputBar->ShowPane(true);
}

std::vector<CVDockablePane*> CSQLChildFrame::GetTabbedPanes() const
{
    std::vector<CVDockablePane*> panes;
    for (size_t page = 0; page < m_pTabs->GetPageCount(); ++page)
    {
        // Pages are taken in tab order; one that is not a CVDockablePane is left out.
        if (auto* pane = wxDynamicCast(m_pTabs->GetPage(page), CVDockablePane))
            panes.push_back(pane);
    }
    return panes;
}

bool CSQLChildFrame::ActivateTab(CVDockablePane* pane)
{
    if (m_pTabs->GetPageIndex(pane) == wxNOT_FOUND)
        return false;
    // Showing a page selects its tab.
    pane->ShowPane(true);
    return true;
}

void CSQLChildFrame::OnTabClose(wxAuiNotebookEvent& event)
{
    // The veto keeps the notebook from deleting the page itself. The output pane has to survive
    // for later use, and a grid must leave the list and the observers before it is destroyed.
    event.Veto();
    wxWindow* page = m_pTabs->GetPage(size_t(event.GetSelection()));
    if (page == m_pOutputBar)
        ShowOutputPane(false, false);
    else if (auto* grid = wxDynamicCast(page, CGridBar))
        CloseResultGrid(grid);
}

// ---- result grids ----

CGridBar* CSQLChildFrame::CreateResultGrid(int rowLimit)
{
    // Numbered by the grids open now, not by a running count: with two open the new one is
    // "Ergebnis 3", and after CloseResultGrids numbering starts at 1 again.
    const CString caption = FormatString(L"Ergebnis %d", int(m_ResultGrids.size()) + 1);
    auto* grid =
        new CGridBar(m_pTabs, platform::WindowId(IDC_RESULT_GRID), rowLimit, AppServices::GetOptions());
    grid->SetLabel(caption);
    // A limit of 0 or less gives no notice.
    if (rowLimit > 0)
        Info(FormatString(L"Die Anzeige im Grid '%s' wird auf maximal %d Zeilen begrenzt.", caption, rowLimit)
                 .wc_str(),
             1);
    // Each grid comes after the newest, the first after the output pane.
    AddTab(grid, caption, false);
    // Inserted at the front, because RSREnd takes the first entry as the grid of the current
    // result set and the searches below meet the newest first.
    m_ResultGrids.insert(m_ResultGrids.begin(), grid);
    grid->Bind(wxEVT_SHOW,
               [this, grid](wxShowEvent& event)
               {
                   event.Skip();
                   if (event.IsShown() && m_pTabs->GetPageIndex(grid) == wxNOT_FOUND)
                       AddTab(grid, grid->GetLabel(), false);
               });
    return grid;
}

void CSQLChildFrame::CloseResultGrid(CGridBar* grid)
{
    // The grid leaves the list and the observers before it is destroyed, so neither command
    // routing, the idle update nor the runner can reach a dead window. RSREnd may already have
    // removed the observer when the result set ended.
    m_ResultGrids.erase(std::remove(m_ResultGrids.begin(), m_ResultGrids.end(), grid), m_ResultGrids.end());
    RemoveObserver(grid);
    const int index = m_pTabs->GetPageIndex(grid);
    // Taken out of the notebook first, so that it holds no page for a window that is going away.
    if (index != wxNOT_FOUND)
        m_pTabs->RemovePage(size_t(index));
    grid->Hide();
    grid->Destroy();
    UnsplitWhenEmpty();
}

void CSQLChildFrame::CloseResultGrids()
{
    // CloseResultGrid erases from this vector, so a range loop would run on invalid iterators.
    // Each pass removes the front entry, which ends the loop.
    while (!m_ResultGrids.empty())
        CloseResultGrid(m_ResultGrids.front());
}

CGridBar* CSQLChildFrame::GetVisibleResultGrid() const
{
    // The notebook hides the pages that are not selected, so the shown grid is the one on the
    // selected tab. Null when the output pane is selected or there is no grid.
    for (CGridBar* grid : m_ResultGrids)
    {
        if (grid->IsShown())
            return grid;
    }
    return nullptr;
}

// ---- the reader ----

int CSQLChildFrame::RSRBegin(platform::OdbcConnection* database)
{
    // The base's result is returned unchanged. It does not decide about the grid: in tabular view
    // one is made and registered even if the result reports a failure.
    const int result = CSQLScriptRunner::RSRBegin(database);
    if (IsTabularView())
    {
        if (CGridBar* grid = CreateResultGrid(GetGridRowLimit()))
            AddObserver(grid);
    }
    return result;
}

int CSQLChildFrame::RSREnd(int result)
{
    // The base goes first, while the grid is still registered, so the grid can take part in the
    // end of the reading.
    const int fanOut = CSQLScriptRunner::RSREnd(result);
    if (!m_ResultGrids.empty())
    {
        // The grid keeps its rows; the next result set gets a grid of its own, also after a
        // failed read, whose grid would otherwise take over the rest of the run's results.
        CGridBar* newest = m_ResultGrids.front();
        RemoveObserver(newest);
        // With rows read, the grid is made a tab again in case its tab was taken away. A result of
        // 0 or less brings up the output pane instead, where the reports are.
        if (result > 0)
            AddTab(newest, newest->GetLabel(), false);
        else
            ShowOutput();
    }
    return fanOut;
}

int CSQLChildFrame::Settings(const wchar_t* title, wxWindow* parent)
{
    const int result = CSQLScriptRunner::Settings(title, parent);
    // Told only after OK, and only when repeating is on with an interval other than 0 seconds.
    if (result == platform::IDOK && m_SettingsPP.m_bRepeat && m_SettingsPP.m_nRepeatSeconds != 0)
        platform::ShowMessageBox(FormatString(L"Der Timer ist aktiv (Ausführung nach jeweils %d Sekunden).",
                                              m_SettingsPP.m_nRepeatSeconds),
                                 wxOK | wxICON_INFORMATION);
    return result;
}

CVPropertyPage* CSQLChildFrame::GetPropertyPage(CVRecordsetReader*) const
{
    // A const method can return this pointer for editing because the page is a mutable member.
    return &m_SettingsPP;
}

// ---- the runner's window side ----

void CSQLChildFrame::ClearOutput()
{
    m_pOutputBar->GetTextCtrl()->ClearAll();
    m_pOutputBar->Refresh();
}

void CSQLChildFrame::SetPane(int pane, const wxString& text, int icon)
{
    // UpdateIndicators calls this for its panes at every idle event; setting only what changed
    // saves repainting the bar each time. Text and icon are both compared, since the connection
    // state can change the icon.
    if (m_pStatusBar->GetStatusText(pane) != text || m_pStatusBar->GetPaneIcon(pane) != icon)
        m_pStatusBar->SetAt(pane, text, icon, wxNullColour);
}

void CSQLChildFrame::SetStatusText(const wxString& text, int icon)
{
    SetPane(ID_PANE_RUN, text, icon);
}

void CSQLChildFrame::Repaint()
{
    Refresh();
    // Refresh only marks the window as dirty; Update paints it at once, without waiting for the
    // event loop.
    Update();
}

void CSQLChildFrame::SetWaitCursor(bool on)
{
    // Busy cursors nest in wxWidgets, so each call with true needs one with false. The wxIsBusy
    // test lets a surplus call with false pass without effect.
    if (on)
        wxBeginBusyCursor();
    else if (wxIsBusy())
        wxEndBusyCursor();
}

bool CSQLChildFrame::HasActiveDocument() const
{
    return GetSQLDocument() != nullptr;
}

CString CSQLChildFrame::GetDocumentPath() const
{
    const CSQLDoc* document = GetSQLDocument();
    // Without a document the path is empty; GetDocumentDSN likewise falls back to a default CVDSN.
    return document ? document->GetFilename() : CString();
}

CVDSN CSQLChildFrame::GetDocumentDSN() const
{
    const CSQLDoc* document = GetSQLDocument();
    return document ? document->GetDSN() : CVDSN();
}

void CSQLChildFrame::SetDocumentDSN(const CVDSN& dsn)
{
    if (CSQLDoc* document = GetSQLDocument())
        document->SetDSN(dsn, true);
}

// ---- commands ----

void CSQLChildFrame::BindCommands()
{
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { CloseResultGrids(); }, platform::WindowId(ID_CLOSE_RESULTS));
    // A toggle: the tab is taken away when there is one, otherwise added without being selected.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ShowOutputPane(!IsOutputShown(), false); },
        platform::WindowId(ID_VIEW_OUTPUT));
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&)
        { Settings(FormatString(L"Eigenschaften zur SQL-Ausführung (%s)", GetTitle()).wc_str(), this); },
        platform::WindowId(ID_EXECUTION_PROPERTIES));
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&)
        {
            m_pStatusBar->Show(!m_pStatusBar->IsShown());
            Layout();
        },
        platform::WindowId(ID_VIEW_STATUS_BAR));
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Check(m_pStatusBar->IsShown()); },
        platform::WindowId(ID_VIEW_STATUS_BAR));
    // Only the commands handled by this frame get their update rule bound here; OnUpdateCommands
    // also knows the rules for ID_RUN and ID_END_BATCH, for callers that pass those updates on.
    for (unsigned command : {ID_CLOSE_RESULTS, ID_VIEW_OUTPUT, ID_EXECUTION_PROPERTIES})
        Bind(wxEVT_UPDATE_UI, &CSQLChildFrame::OnUpdateCommands, this, platform::WindowId(int(command)));
    m_BatchTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTimer(TIMER_BATCHMODE); });
    // Skipped so that other idle handling still runs. The panes follow the state by being polled
    // here, so code that changes a connection or a grid need not notify the frame.
    Bind(wxEVT_IDLE,
         [this](wxIdleEvent& event)
         {
             event.Skip();
             UpdateIndicators();
         });
}

void CSQLChildFrame::OnUpdateCommands(wxUpdateUIEvent& event)
{
    // The bindings use ids mapped by WindowId, so the event's id is mapped back before it is
    // compared with the program's command numbers. Run and end batch exclude each other: exactly
    // one of them is enabled at a time.
    switch (platform::ProgramId(event.GetId()))
    {
    case ID_RUN:
        event.Enable(!IsBatchMode());
        break;
    case ID_END_BATCH:
        event.Enable(IsBatchMode());
        break;
    case ID_CLOSE_RESULTS:
        event.Enable(!m_ResultGrids.empty());
        break;
    case ID_VIEW_OUTPUT:
        event.Check(IsOutputShown());
        break;
    default:
        event.Enable(true);
        break;
    }
}

void CSQLChildFrame::UpdateIndicators()
{
    CSQLDoc* document = GetSQLDocument();
    CQorvexApp* app = CQorvexApp::Get();
    // Without a document, application object or valid data source, both source panes are emptied,
    // so that nothing of an earlier source stays visible.
    if (document && app && document->GetDSN().IsValid())
    {
        const CVDSN& dsn = document->GetDSN();
        CSQLScriptRunner::SetDSNText(dsn);
        const bool connected = app->m_Connections.IsConnected(dsn);
        CString dbms;
        // The DBMS value is put before the state with a comma: a source "Test" with the value
        // "ABC" reads "Test (ABC, verbunden)", and without a value "Test (verbunden)".
        if (CVConnectionInfo* info = app->m_Connections.FindConnectionInfo(dsn))
        {
            if (CString value; info->m_Info.GetValue(L"DBMS", value) && !value.empty())
                dbms = value + L", ";
        }
        SetPane(ID_PANE_DSN,
                dsn.GetDSN() + FormatString(connected ? L" (%sverbunden)" : L" (%snicht verbunden)", dbms),
                connected ? ICON_CONNECTED : ICON_NOT_CONNECTED);
        // A driver that cannot be found leaves the pane empty, not showing the previous source's.
        CString driver;
        if (!VELM::ODBC::GetDriverByDataSource(dsn, driver))
            driver.clear();
        SetPane(ID_PANE_DRIVER, driver);
    }
    else
    {
        SetPane(ID_PANE_DSN, wxString());
        SetPane(ID_PANE_DRIVER, wxString());
    }
    CGridBar* grid = GetVisibleResultGrid();
    // A grid that is still empty counts as no grid here and leaves the size pane blank.
    if (grid && !grid->IsEmpty())
        SetPane(ID_PANE_GRID_SIZE, FormatString(L"%d Zeilen, %d Spalten", int(grid->GetRowCount()),
                                                int(grid->GetColumnCount())));
    else
        SetPane(ID_PANE_GRID_SIZE, wxString());
    // This pane has two uses: a cell the user chose wins, otherwise it tells the batch state.
    // Cursor positions count from 0, so row 0 and column 2 show as "Zeile 1, Spalte 3". In batch
    // mode a counter of 3 gives "Batchmode (Offen: 3)", and 0 gives plain "Batchmode".
    CKTGridCtrl* gridCtrl = grid ? grid->GetGridCtrl() : nullptr;
    // The cursor the grid puts on its first cell by itself is no cell of the user's.
    if (gridCtrl && gridCtrl->HasFocusCell())
        SetPane(ID_PANE_GRID_CELL, FormatString(L"Zeile %d, Spalte %d", gridCtrl->GetGridCursorRow() + 1,
                                                gridCtrl->GetGridCursorCol() + 1));
    else if (IsBatchMode())
        SetPane(ID_PANE_GRID_CELL, GetBatchCounter() > 0
                                       ? wxString(FormatString(L"Batchmode (Offen: %d)", GetBatchCounter()))
                                       : wxString(L"Batchmode"));
    else
        SetPane(ID_PANE_GRID_CELL, L"Batchmode Off");
}

bool CSQLChildFrame::TryBefore(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    // Only commands and their update requests are offered to the grids. Returning true ends the
    // handling here, so neither the view nor the frame sees an event that a grid took.
    if ((type == wxEVT_MENU || type == wxEVT_UPDATE_UI) && RouteToGrid(event))
        return true;
    return CVChildFrame::TryBefore(event);
}

CGridBar* CSQLChildFrame::GetFocusedResultGrid() const
{
    wxWindow* focus = wxWindow::FindFocus();
    for (CGridBar* grid : m_ResultGrids)
    {
        // The focus may sit in a child of the grid control, such as a cell editor, so the whole
        // parent chain is checked.
        if (IsWithin(focus, grid->GetGridCtrl()))
            return grid;
    }
    return nullptr;
}

bool CSQLChildFrame::RouteToGrid(wxEvent& event)
{
    const bool update = event.GetEventType() == wxEVT_UPDATE_UI;
    const int command = platform::ProgramId(event.GetId());
    int state = 0;
    if (CGridBar* focused = GetFocusedResultGrid())
    {
        // The focused grid has the first say, both on the state and on carrying out the command.
        // What it does not take falls through to the rule for record commands.
        if (update && focused->IsCommandAvailable(command, state))
        {
            static_cast<wxUpdateUIEvent&>(event).Enable(state != 0);
            return true;
        }
        if (!update && focused->DoCommand(command))
            return true;
    }
    // Any other command is left to the view and the frame.
    if (!CGridBar::IsRecordCommand(command))
        return false;
    // The record commands of the main window's toolbar and keys move the grid the user sees (its
    // tab is selected) when no grid has the focus; without one they are disabled. A disabled one
    // leaves its key to the focused window.
    CGridBar* visible = GetVisibleResultGrid();
    if (visible)
        visible->IsCommandAvailable(command, state);
    // Answered even when the command is disabled; otherwise the view or the frame could enable it
    // again.
    if (update)
    {
        static_cast<wxUpdateUIEvent&>(event).Enable(state != 0);
        return true;
    }
    // On this path only the visible grid can have set the state, so a state other than 0 also
    // means that visible is not null. With 0 the event is reported as not handled.
    return state != 0 && visible->DoCommand(command);
}

void CSQLChildFrame::OnClose(wxCloseEvent& event)
{
    // A run holds this window's state until it returns; the close comes back afterwards.
    if (IsRunning() && event.CanVeto())
    {
        // The new attempt is queued, not made at once, so the current event can finish. While the
        // run lasts, each attempt is vetoed and queued again. A close that cannot be vetoed goes
        // through even during a run.
        event.Veto();
        CallAfter([this] { Close(); });
        return;
    }
    event.Skip();
}
