// The login dialog on its own: what it shows and takes back, the data-source choice through the
// picker, the batch rule and its English texts.

#include "datasources/logindlg.h"

#include "velconn/selectdsndlg.h"
#include "velkit/core/vmakros.h"

#include "platform/windowids.h"

#include "support/gui_app.h"
#include "support/person.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace
{
// Null when the id is absent or not a text control; the callers use the result unchecked.
wxTextCtrl* Edit(wxDialog& dialog, int id)
{
    return dynamic_cast<wxTextCtrl*>(dialog.FindWindow(platform::WindowId(id)));
}

// The password is always set, and only the remember flag varies. That lets a test tell a password
// that is hidden from one that was never there.
CVConnectionInfo Info(bool remember)
{
    CVConnectionInfo info(CVDSN(qvxtest::SQLITE_DSN, CVDSN::DSN_USER));
    info.m_strUID = L"anna";
    info.SetPassword(L"geheim");
    info.m_bSavePWD = remember ? 1 : 0;
    info.m_strSchema = L"main";
    return info;
}

class LoginDlgTest : public qvxtest::GuiTest
{
};

TEST_F(LoginDlgTest, PasswordShowsOnlyWhenRemembered)
{
    // "shown" is the password field at opening, "typed" is the entry, with null for leaving the
    // field alone, and "taken" is the password after OK. In the first case "geheim" is stored but
    // not remembered: the field starts empty, and OK without typing yields an empty password, not
    // the stored one.
    struct Case
    {
        bool remember;
        const wchar_t* shown;
        const wchar_t* typed;
        const wchar_t* taken;
    };
    for (const Case& c : {Case{false, L"", nullptr, L""}, Case{false, L"", L"neu", L"neu"},
                          Case{true, L"geheim", nullptr, L"geheim"}})
    {
        SCOPED_TRACE(c.remember);
        CLoginDlg dialog(Info(c.remember), m_frame);
        qvxtest::AnswerModal<CLoginDlg>(
            [&](CLoginDlg& shown)
            {
                EXPECT_EQ(Edit(shown, CLoginDlg::IDC_PWD)->GetValue(), c.shown);
                EXPECT_EQ(Edit(shown, CLoginDlg::IDC_DSN_NAME)->GetValue(), qvxtest::SQLITE_DSN);
                EXPECT_EQ(Edit(shown, CLoginDlg::IDC_UID)->GetValue(), L"anna");
                EXPECT_FALSE(shown.IsExpanded());
                if (c.typed)
                    Edit(shown, CLoginDlg::IDC_PWD)->SetValue(c.typed);
                qvxtest::PressButton(shown, wxID_OK);
            });
        ASSERT_EQ(dialog.DoModal(), platform::IDOK);
        EXPECT_EQ(dialog.m_ConnectionInfo.GetPassword(), c.taken);
        // The handler never touches the schema or the kind of data source, so both have to come
        // through the dialog unchanged.
        EXPECT_EQ(dialog.m_ConnectionInfo.m_strSchema, L"main");
        EXPECT_TRUE(dialog.m_ConnectionInfo.m_DSN.IsUserDSN());
    }
}

TEST_F(LoginDlgTest, CancelLeavesTheCallersParameters)
{
    const CVConnectionInfo info = Info(true);
    CLoginDlg dialog(info, m_frame);
    qvxtest::AnswerModal<CLoginDlg>(
        [](CLoginDlg& shown)
        {
            Edit(shown, CLoginDlg::IDC_UID)->SetValue(L"bert");
            qvxtest::PressButton(shown, wxID_CANCEL);
        });
    EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL);
    // Looks at the object given to the constructor, not at the dialog's own parameters: "bert"
    // must not reach it.
    EXPECT_EQ(info.m_strUID, L"anna");
}

TEST_F(LoginDlgTest, BrowseTakesTheChosenDataSource)
{
    const std::string fileDsn = (qvxtest::GetSandbox().fileDsnDir / "Gewaehlt.dsn").string();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // picker lists its entries.
    std::ofstream(fileDsn) << "[ODBC]\nDRIVER=" << qvxtest::SQLITE_DRIVER << "\n";
    struct Case
    {
        std::function<bool(const CSelectDSNDlg::Entry&)> pick; // none: the picker is cancelled
        CVDSN expected;
    };
    // Every case starts from the user DSN "Vorher". The two choices expect a system and a file
    // DSN, so the type has to change along with the name.
    const Case cases[] = {
        {nullptr, CVDSN(L"Vorher", CVDSN::DSN_USER)},
        {[](const CSelectDSNDlg::Entry& e) { return e.dsn.GetDSN() == qvxtest::SQLITE_DSN; },
         CVDSN(qvxtest::SQLITE_DSN, CVDSN::DSN_SYSTEM)},
        {[](const CSelectDSNDlg::Entry& e) { return e.dsn.IsFileDSN(); },
         CVDSN(wxString::FromUTF8(fileDsn), CVDSN::DSN_FILE)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected.GetAsString());
        CLoginDlg dialog(CVDSN(L"Vorher", CVDSN::DSN_USER), m_frame);
        qvxtest::AnswerModal<CLoginDlg>(
            [&](CLoginDlg& shown)
            {
                Edit(shown, CLoginDlg::IDC_UID)->SetValue(L"getippt");
                // Registered from inside the login dialog's handler and before Browse is pressed,
                // because the press opens the picker, which has to be answered before the press
                // returns.
                qvxtest::AnswerModal<CSelectDSNDlg>(
                    [&](CSelectDSNDlg& picker)
                    {
                        const auto& entries = picker.GetEntries();
                        // Without a pick function the search counts as failed and the picker is
                        // cancelled. A pick that matches no entry also cancels, which leaves
                        // "Vorher" in place and fails the checks below.
                        const auto found =
                            c.pick ? std::find_if(entries.begin(), entries.end(), c.pick) : entries.end();
                        if (found == entries.end())
                            qvxtest::PressButton(picker, wxID_CANCEL);
                        else
                        {
                            picker.Select(int(found - entries.begin()));
                            qvxtest::PressButton(picker, wxID_OK);
                        }
                    });
                qvxtest::PressButton(shown, platform::WindowId(CLoginDlg::IDC_BROWSE));
                // A choice reloads the controls from the parameters; a cancelled one changes nothing.
                EXPECT_EQ(Edit(shown, CLoginDlg::IDC_UID)->GetValue(), c.pick ? L"" : L"getippt");
                // Cancelling here does not undo the choice: the checks after DoModal still expect
                // the picked data source in the dialog's parameters.
                qvxtest::PressButton(shown, wxID_CANCEL);
            });
        dialog.DoModal();
        EXPECT_EQ(dialog.m_ConnectionInfo.m_DSN.GetDSN(), c.expected.GetDSN());
        EXPECT_EQ(dialog.m_ConnectionInfo.m_DSN.GetType(), c.expected.GetType());
    }
    // Removes the entry again, as the file lies in the sandbox directory and not in one of this
    // test's own.
    std::remove(fileDsn.c_str());
}

TEST_F(LoginDlgTest, NotShownInBatchMode)
{
    // The application declared the switch at its start.
    ASSERT_TRUE(KT::MAKROS::SetMakroText(L"$(.BatchMode)", L"On"));
    CLoginDlg dialog(Info(false), m_frame);
    EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL);
    // No window may even have been created; the dialog gives up before that and reports a cancel.
    EXPECT_FALSE(dialog.GetHandle());
    KT::MAKROS::SetMakroText(L"$(.BatchMode)", L"Off");
}

TEST_F(LoginDlgTest, EnglishTextsAndBrowseOff)
{
    auto* host = CVLanguageHost::Running();
    ASSERT_NE(host, nullptr);
    // The language belongs to the running host, not to the dialog. It is set before the dialog is
    // constructed and has to be set back at the end.
    host->OnSetLanguage(L"EN");
    CLoginDlg dialog(Info(false), m_frame);
    // Has to precede DoModal, as the handler expects the button to be disabled already.
    dialog.EnableBrowse(false);
    qvxtest::AnswerModal<CLoginDlg>(
        [](CLoginDlg& shown)
        {
            EXPECT_EQ(shown.GetTitle(), L"Connect to data source");
            const std::pair<int, const wchar_t*> texts[] = {
                {CLoginDlg::IDC_LABEL_DSN, L"Data Source (DSN):"},
                {CLoginDlg::IDC_LABEL_UID, L"User (UID):"},
                {CLoginDlg::IDC_LABEL_PWD, L"Password (PWD):"},
                {CLoginDlg::IDC_REMEMBER_PWD, L"Remember Password"},
                {CLoginDlg::IDC_USE_CURSORLIB, L"Use Cursor-Library"},
                {CLoginDlg::IDC_OPTIONS, L"Options"},
                {CLoginDlg::IDC_LABEL_SCHEMA, L"Schema"},
                {CLoginDlg::IDC_LABEL_CATALOG, L"Catalog"},
                {platform::IDCANCEL, L"Cancel"},
            };
            for (const auto& [id, text] : texts)
                EXPECT_EQ(shown.FindWindow(platform::WindowId(id))->GetLabel(), text) << id;
            EXPECT_FALSE(shown.FindWindow(platform::WindowId(CLoginDlg::IDC_BROWSE))->IsEnabled());
            qvxtest::PressButton(shown, wxID_CANCEL);
        });
    dialog.DoModal();
    host->OnSetLanguage(L"DE");
}
} // namespace
