#pragma once
// What the query window tests share: the running program with the sandbox's SQLite source active,
// a fixture that opens query windows and drives their commands, and small answers for the seams.

#include "apptesting.h"
#include "ownserver.h"

#include "qvx/query/datetimedlg.h"
#include "qvx/query/gridbar.h"
#include "qvx/query/odbcliteral.h"
#include "qvx/query/outputbar.h"
#include "qvx/query/replacedlg.h"
#include "qvx/query/sqlchildframe.h"
#include "qvx/query/sqldoc.h"
#include "qvx/query/sqlview.h"
#include "qvx/query/stored/selectcolumnsdlg.h"
#include "qvx/shell/maincommands.h"
#include "qvx/shell/mainframe.h"

#include "velkit/core/vmakros.h"
#include "velkit/core/vreport.h"
#include "velkit/ui/vdocmanager.h"
#include "velkit/ui/vmultidoctemplate.h"
#include "velkit/ui/vpropertysheet.h"
#include "velkit/ui/vstatusbar.h"
#include "velkit/ui/vtoolbarcombobox.h"

#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/windowids.h"

#include "support/gui_app.h"
#include "support/person.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace sqlwindowtest
{
using namespace MainCommand;

inline CVDSN SqliteDsn()
{
    return CVDSN(qvxtest::SQLITE_DSN, CVDSN::DSN_USER);
}

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline bool HasFocusWithin(const wxWindow& window)
{
    for (const wxWindow* focus = wxWindow::FindFocus(); focus; focus = focus->GetParent())
    {
        if (focus == &window)
            return true;
    }
    return false;
}

class FixedClock : public platform::Clock
{
public:
    FixedClock() { platform::SetClock(this); }
    ~FixedClock() override { platform::SetClock(nullptr); }
    platform::LocalTime Now() const override { return {2024, 2, 29, 7, 5, 9, 0}; }
    std::int64_t TickMilliseconds() const override { return 0; }
};

class SqlWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        m_app = &qvxtest::StartQorvexApp();
        m_app->m_Options.LogInOut.OpenDB = 2;
        m_app->m_Options.LogInOut.SaveDocuments = 0;
        m_app->m_bScriptExit = false;
        m_app->SetActiveDSN(SqliteDsn());
        // What an earlier connect saved (the DBMS the status pane shows) does not reach this test.
        m_app->m_Connections.SetConnectionInfo(CVConnectionInfo(SqliteDsn()));
        KT::MAKROS::SetMakroValue(L".BatchMode", L"Off");
    }
    void TearDown() override
    {
        m_app->m_bScriptExit = true; // closes without questions
        m_app->GetDocManager()->CloseDocuments(true);
        m_app->m_bScriptExit = false;
        CVDSN open = SqliteDsn();
        m_app->m_Connections.Disconnect(open);
        KT::MAKROS::SetMakroValue(L".BatchMode", L"Off");
    }

    CSQLDoc* Open(const wxString& path = wxString())
    {
        wxDocument* document = path.empty() ? m_app->m_pDocTemplate->CreateDocument(wxString(), wxDOC_NEW)
                                            : m_app->GetDocManager()->CreateDocument(path, wxDOC_SILENT);
        auto* sqlDocument = wxDynamicCast(document, CSQLDoc);
        if (!sqlDocument)
            throw std::runtime_error("no query window");
        wxYield();
        return sqlDocument;
    }
    static CSQLView& View(CSQLDoc& document) { return *wxDynamicCast(document.GetFirstView(), CSQLView); }
    static CSQLChildFrame& Frame(CSQLDoc& document) { return *View(document).GetSQLFrame(); }
    static wxStyledTextCtrl& Editor(CSQLDoc& document) { return *View(document).GetCtrl(); }

    void Connect()
    {
        m_app->m_Connections.SetConnectionInfo(CVConnectionInfo(SqliteDsn()));
        ASSERT_TRUE(m_app->ConnectDSN(SqliteDsn(), true));
    }
    static void Command(CSQLDoc& document, unsigned command)
    {
        wxCommandEvent event(wxEVT_MENU, platform::WindowId(int(command)));
        Frame(document).GetEventHandler()->ProcessEvent(event);
    }
    struct UiState
    {
        bool enabled;
        bool checked;
    };
    static UiState Update(CSQLDoc& document, unsigned command)
    {
        wxUpdateUIEvent event(platform::WindowId(int(command)));
        event.Enable(true);
        Frame(document).GetEventHandler()->ProcessEvent(event);
        return {!event.GetSetEnabled() || event.GetEnabled(), event.GetSetChecked() && event.GetChecked()};
    }
    // Runs the view's run command and waits for the run timer and the run.
    static void RunAndWait(CSQLDoc& document)
    {
        Command(document, ID_RUN);
        WaitForRun(document);
    }
    static void WaitForRun(CSQLDoc& document)
    {
        for (int step = 0;
             step < 300 && (View(document).GetRunTimer().IsRunning() || Frame(document).IsRunning()); ++step)
        {
            wxMilliSleep(10);
            wxYield();
        }
    }
    static wxString Pane(CSQLDoc& document, int pane)
    {
        Frame(document).UpdateIndicators();
        return Frame(document).GetSQLStatusBar()->GetStatusText(pane);
    }
    static wxString Output(CSQLDoc& document)
    {
        return Frame(document).GetOutputBar()->GetTextCtrl()->GetValue();
    }
    // The main window, as its menus, toolbars and keys send commands and ask their states.
    CMainFrame& Main() const { return *wxDynamicCast(m_app->GetTopWindow(), CMainFrame); }
    bool MainCommand(unsigned command) const
    {
        wxCommandEvent event(wxEVT_MENU, platform::WindowId(int(command)));
        event.SetEventObject(&Main());
        return Main().ProcessWindowEvent(event);
    }
    bool MainEnabled(unsigned command) const
    {
        wxUpdateUIEvent event(platform::WindowId(int(command)));
        event.SetEventObject(&Main());
        Main().ProcessWindowEvent(event);
        return event.GetSetEnabled() && event.GetEnabled();
    }
    // The main window raised (which gives it the keyboard where no window manager does), the pointer
    // over the window and the focus in it.
    void FocusIn(wxWindow& window) const
    {
        Main().Raise();
        wxUIActionSimulator().MouseMove(window.GetScreenRect().GetPosition() + wxPoint(8, 8));
        window.SetFocus();
        for (int turn = 0; turn < 100 && !HasFocusWithin(window); ++turn)
            wxYield();
    }
    // A key pressed in the window as a person presses it, through the X server, until `done`, the
    // focus in the window first; tried again when another test's window took the key.
    void Press(wxWindow& window, int key, int modifiers, const std::function<bool()>& done) const
    {
        wxUIActionSimulator person;
        for (int attempt = 0; attempt < 3 && !done(); ++attempt)
        {
            FocusIn(window);
            person.Char(key, modifiers);
            for (int turn = 0; turn < 200 && !done(); ++turn)
            {
                wxMilliSleep(5);
                wxYield();
            }
        }
    }
    // Clicks a point of the page's tab (its horizontal place counted from the tab's right edge) until
    // `done`; tried again when another window took the pointer.
    void ClickTab(wxAuiNotebook& tabs, wxWindow* page, int fromRight, const std::function<bool()>& done) const
    {
        wxUIActionSimulator person;
        for (int attempt = 0; attempt < 3 && !done(); ++attempt)
        {
            Main().Raise();
            wxAuiTabCtrl* strip = nullptr;
            int index = -1;
            ASSERT_TRUE(tabs.FindTab(page, &strip, &index));
            const wxRect rect = strip->GetPage(size_t(index)).rect;
            person.MouseMove(strip->ClientToScreen(
                wxPoint(rect.GetRight() - fromRight, rect.GetTop() + rect.GetHeight() / 2)));
            wxYield();
            person.MouseClick();
            for (int turn = 0; turn < 200 && !done(); ++turn)
            {
                wxMilliSleep(5);
                wxYield();
            }
        }
    }
    static void Type(CSQLDoc& document, const wxString& text)
    {
        wxStyledTextCtrl& editor = Editor(document);
        editor.AddText(text);
        View(document).ShowAutoCompletion(false);
    }

    CQorvexApp* m_app = nullptr;
};
} // namespace sqlwindowtest
