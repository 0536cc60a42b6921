#include "velkit/ui/vwinappex.h"

#include "velkit/core/vmakros.h"
#include "velkit/core/vreport.h"

#include "support/sandbox.h"

#include <gtest/gtest.h>

namespace
{
CVWinAppEx& App()
{
    return *CVWinAppEx::GetRunning();
}

// Stands for the main window and keeps the reports sent to it.
class ReportSink : public platform::MessageTarget
{
public:
    ReportSink() : m_previous(platform::GetMainWindow())
    {
        BindMessage(WM_REPORT,
                    [this](std::uintptr_t, std::intptr_t lParam)
                    {
                        reports.push_back(*reinterpret_cast<const CVReport*>(lParam));
                        return 0;
                    });
        platform::SetMainWindow(this);
    }
    ~ReportSink() override { platform::SetMainWindow(m_previous); }

    std::vector<CVReport> reports;

private:
    platform::WindowHandle m_previous;
};

bool Declared(const wxString& name)
{
    CString value;
    return KT::MAKROS::GetMakroValue(name, value);
}

const wchar_t* const TIME_MAKROS[] = {L".Year",   L".Month",  L".Day",         L".Hour",
                                      L".Minute", L".Second", L".Milliseconds"};
const wchar_t* const OTHER_MAKROS[] = {L".Homepage",  L".LastMessage",      L".ErrorText",
                                       L".ErrorCode", L"$(.HelpContextID)", L"$(.HelpURL)"};
} // namespace

TEST(WinAppEx, SystemMacrosLiveFromStartToExitButTheTimeMacrosStay)
{
    for (const wchar_t* name : TIME_MAKROS)
        EXPECT_TRUE(Declared(name)) << name;
    for (const wchar_t* name : OTHER_MAKROS)
        EXPECT_TRUE(Declared(name)) << name;
    CString value;
    KT::MAKROS::GetMakroValue(L".Homepage", value);
    EXPECT_TRUE(value.StartsWith(L"https://")) << value;
    KT::MAKROS::GetMakroValue(L".HelpURL", value);
    EXPECT_TRUE(value.StartsWith(L"https://")) << value;
    KT::MAKROS::GetMakroValue(L".ErrorCode", value);
    EXPECT_EQ(value, L"(NULL)");

    EXPECT_FALSE(App().DeclareMakros()) << "declared at start already";
    EXPECT_TRUE(App().DeleteMakros());
    for (const wchar_t* name : TIME_MAKROS)
        EXPECT_TRUE(Declared(name)) << name;
    for (const wchar_t* name : OTHER_MAKROS)
        EXPECT_FALSE(Declared(name)) << name;
    EXPECT_FALSE(App().DeleteMakros()) << "none of the six existed";

    EXPECT_FALSE(App().DeclareMakros()) << "the time macros were still there";
    for (const wchar_t* name : OTHER_MAKROS)
        EXPECT_TRUE(Declared(name)) << name;

    for (const wchar_t* name : TIME_MAKROS)
        KT::MAKROS::DeleteMakro(name);
    App().DeleteMakros();
    EXPECT_TRUE(App().DeclareMakros()) << "all thirteen new";
}

TEST(WinAppEx, VerifyPathsReportsToTheMainWindow)
{
    const wxString home = qvxtest::GetSandbox().home.string();
    const struct
    {
        const wchar_t* path;
        bool exists;
        int type;
        wxString text;
    } cases[] = {
        {nullptr, false, REPORT_PLAIN, L"Kein Arbeitsverzeichnis angegeben."},
        {home.wc_str(), true, REPORT_PLAIN, L"Arbeitsverzeichnis: '" + home + L"'."},
        {L"/no/such/folder", false, REPORT_WARNING,
         L"Das angegebene Arbeitsverzeichnis '/no/such/folder' existiert nicht."},
        {L"", false, REPORT_WARNING, L"Das angegebene Arbeitsverzeichnis '' existiert nicht."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text.utf8_string());
        ReportSink sink;
        EXPECT_EQ(App().VerifyPaths(L"Arbeitsverzeichnis", c.path), c.exists);
        ASSERT_EQ(sink.reports.size(), 1u);
        EXPECT_EQ(sink.reports[0].m_nType, c.type);
        EXPECT_EQ(sink.reports[0].m_strText, c.text);
    }
}

TEST(WinAppEx, BatchModeWhileBatchModeIsNotOff)
{
    EXPECT_FALSE(App().IsBatchMode()) << "not declared";
    const struct
    {
        const wchar_t* value;
        bool batch;
    } cases[] = {{L"Off", false}, {L"off", false}, {L"OFF", false},
                 {L"On", true},   {L"", true},     {L"Offline", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(KT::MAKROS::DeclareMakro(L".BatchMode", c.value));
        EXPECT_EQ(App().IsBatchMode(), c.batch);
        KT::MAKROS::DeleteMakro(L".BatchMode");
    }
    ASSERT_TRUE(KT::MAKROS::DeclareMakro(L".AutoStart", L"On"));
    EXPECT_FALSE(App().IsBatchMode()) << "only .BatchMode counts here";
    KT::MAKROS::DeleteMakro(L".AutoStart");
}
