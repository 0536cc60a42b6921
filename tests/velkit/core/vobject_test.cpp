/*
 * Checks how a CVObject publishes its report to a target window and the main window, and what that
 * leaves in the report macros. The fixture puts a marker text in the macros and installs a sink as
 * main window before each test, so a test can tell a written macro from an untouched one. Further
 * tests cover creation by class name, the last-error text with its reset flag, and reading and
 * writing through XML, where derived objects override the base's behaviour.
 */
#include "velkit/core/vobject.h"

#include "velkit/core/vmakros.h"
#include "velkit/xml/xml.h"

#include "support/report_sink.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

namespace
{
using Window = qvxtest::ReportSink;

// A reporting object as the program's derived classes are: it fills its report and publishes it.
struct Reporter : CVObject
{
    using CVObject::CVObject;
    // Fills the inherited report before SendReport, which takes no text of its own and works from
    // m_Report. The detail text is not set here.
    void Publish(int type, const wxString& text, bool toMain)
    {
        m_Report.m_nType = type;
        m_Report.m_strText = text;
        SendReport(toMain);
    }
};

// The using-declaration makes SetLastError callable from the tests as a public member.
struct LastErrorKeeper : CVLastError
{
    using CVLastError::SetLastError;
};

const wchar_t* const REPORT_MAKROS[] = {L".ErrorText", L".ErrorCode", L".LastMessage", L"KTLastError"};

class CVObjectTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The marker shows later whether a report wrote a macro: a value still reading "unchanged"
        // was left alone.
        for (const wchar_t* name : REPORT_MAKROS)
            KT::MAKROS::DeclareMakro(name, L"unchanged");
        platform::SetMainWindow(&mainWindow);
    }
    void TearDown() override
    {
        // The sink is a member of the fixture, so the main window handle is cleared before the
        // sink is destroyed.
        platform::SetMainWindow({});
        for (const wchar_t* name : REPORT_MAKROS)
            KT::MAKROS::DeleteMakro(name);
    }
    static CString Makro(const wchar_t* name)
    {
        CString value;
        KT::MAKROS::GetMakroValue(name, value);
        return value;
    }
    Window mainWindow;
};

using Received = std::vector<wxString>;
} // namespace

TEST_F(CVObjectTest, ReportRoutingTable)
{
    struct Case
    {
        int type;
        bool withTarget;
        bool toMain;
        Received target;
        Received main;
    };
    // A target hears each report sent to it here. The main window hears one if toMain is set or
    // the type is REPORT_PLAIN, so a plain report with a target and toMain false still arrives at
    // both. REPORT_NONE with neither arrives nowhere. An expected line is the type's number, a
    // space and the text, as in "48 text" for a warning.
    const Case cases[] = {
        {REPORT_ERROR, false, false, {}, {}},
        {REPORT_ERROR, false, true, {}, {L"16 text"}},
        {REPORT_INFO, true, false, {L"64 text"}, {}},
        {REPORT_WARNING, true, true, {L"48 text"}, {L"48 text"}},
        {REPORT_PLAIN, true, false, {L"-1 text"}, {L"-1 text"}},
        {REPORT_PLAIN, false, false, {}, {L"-1 text"}},
        {REPORT_NONE, false, false, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << " target " << c.withTarget << " toMain " << c.toMain);
        Window target;
        // The main window's sink is shared by the rows, while the target is new in each, so its
        // lines must be dropped here.
        mainWindow.received.clear();
        Reporter object(c.withTarget ? platform::WindowHandle(&target) : platform::WindowHandle());
        object.Publish(c.type, L"text", c.toMain);
        EXPECT_EQ(target.Lines(), c.target);
        EXPECT_EQ(mainWindow.Lines(), c.main);
    }
}

TEST_F(CVObjectTest, MainWindowAsTargetHearsTwice)
{
    // The two deliveries are not merged: the same window hears once as target and once as main
    // window.
    Reporter object(&mainWindow);
    object.Publish(REPORT_PLAIN, L"zweimal", false);
    EXPECT_EQ(mainWindow.Lines(), (Received{L"-1 zweimal", L"-1 zweimal"}));
}

TEST_F(CVObjectTest, ClosedTargetIsNotReplacedByTheMainWindow)
{
    auto target = std::make_unique<Window>();
    Reporter object(target.get());
    // The object still holds a handle to the window that goes here. Publishing must cope with
    // that: the main window stays silent as toMain is false, yet the macro is written.
    target.reset();
    object.Publish(REPORT_ERROR, L"niemand", false);
    EXPECT_TRUE(mainWindow.received.empty());
    EXPECT_EQ(Makro(L".ErrorText"), L"niemand");
}

TEST_F(CVObjectTest, ReportsLeaveTheirTextsInMacrosAsTheyAre)
{
    Reporter object;
    EXPECT_EQ(object.GetLastReport().m_nType, REPORT_INFO);

    // At run time the text holds single backslashes, so "\new" and "\table" would turn into a line
    // break and a tab if the macro store decoded escapes.
    const wxString driverText = L"[unixODBC] Datei C:\\new\\table \\\"x\\\" fehlt";
    object.Publish(REPORT_ERROR, driverText, false);
    EXPECT_EQ(Makro(L".ErrorText"), driverText) << "backslashes in a report text are no escapes";
    EXPECT_EQ(Makro(L".ErrorCode"), L"16");
    EXPECT_EQ(Makro(L".LastMessage"), L"unchanged");
    EXPECT_EQ(object.GetLastReport().m_strText, driverText);

    object.Publish(REPORT_INFO, L"3 Zeilen", false);
    EXPECT_EQ(Makro(L".LastMessage"), L"3 Zeilen");
    EXPECT_EQ(Makro(L".ErrorText"), driverText) << "information leaves the error macros";

    // An empty text does not leave the macro empty but stores the placeholder "(EMPTY)".
    object.Publish(REPORT_PLAIN, L"", false);
    EXPECT_EQ(Makro(L".LastMessage"), L"(EMPTY)");
}

TEST_F(CVObjectTest, RunTimeClass)
{
    Reporter object;
    EXPECT_TRUE(object.IsKindOf(wxCLASSINFO(CVObject)));
    // Creation by name yields null unless the class is registered with wxWidgets' run-time class
    // information. The caller owns the new object, hence the unique_ptr.
    std::unique_ptr<wxObject> created(wxCreateDynamicObject(L"CVObject"));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(wxString(created->GetClassInfo()->GetClassName()), L"CVObject");
}

TEST_F(CVObjectTest, LastError)
{
    LastErrorKeeper keeper;
    EXPECT_EQ(keeper.GetLastError(false), L"");
    keeper.SetLastError(L"Pfad C:\\temp fehlt");
    EXPECT_EQ(mainWindow.Lines(), (Received{L"16 Pfad C:\\temp fehlt"}));
    EXPECT_EQ(Makro(L"KTLastError"), L"Pfad C:\\temp fehlt");

    // The copy is taken before the reset, so it must keep the text after the original has given it
    // up.
    const LastErrorKeeper copy(keeper);
    EXPECT_EQ(keeper.GetLastError(true), L"Pfad C:\\temp fehlt");
    EXPECT_EQ(keeper.GetLastError(true), L"") << "taken once with the reset flag";
    EXPECT_EQ(LastErrorKeeper(copy).GetLastError(false), L"Pfad C:\\temp fehlt");

    mainWindow.received.clear();
    keeper.SetLastError(L"");
    EXPECT_TRUE(mainWindow.received.empty()) << "an empty text is not reported";
}

namespace
{
// A derived object that keeps itself in the root element, as the saved connection data does.
struct Named : CVObject
{
    bool Read(Domkit::CXml& xml) override
    {
        const auto root = xml.GetRoot();
        // The null check comes first because a CXml without a document yields a null root, which
        // the last expectation of the test below relies on.
        return !root->IsNull() && root->ReadAttribute(L"name", name);
    }
    bool Write(Domkit::CXml& xml) override { return xml.GetRoot()->SetAttribute(L"name", name); }
    CString name;
};
} // namespace

TEST(CVObjectXml, BaseSucceedsAndDerivedObjectsReadAndWriteThemselves)
{
    Domkit::CXml xml;
    ASSERT_TRUE(xml.Create(L"qvx"));
    CVObject plain;
    EXPECT_TRUE(plain.Read(xml));
    EXPECT_TRUE(plain.Write(xml));

    Named written;
    // The name mixes markup characters with a backslash followed by the letter n, so it survives
    // only if the former are escaped and the latter is not read as a line break.
    written.name = L"Verbindung <1> & \\n";
    // Calling through the base reference proves that the virtual override runs, as it would for
    // code knowing just CVObject.
    CVObject& asObject = written;
    ASSERT_TRUE(asObject.Write(xml));
    const wxString path = (qvxtest::GetSandbox().root / "vobject.xml").string();
    ASSERT_TRUE(xml.SaveFormatted(path.wc_str(), L"UTF-8"));

    Domkit::CXml reopened;
    ASSERT_TRUE(reopened.Open(path));
    // A fresh object read from the reopened file can have got the name from nowhere but the file.
    Named read;
    EXPECT_TRUE(static_cast<CVObject&>(read).Read(reopened));
    EXPECT_EQ(read.name, written.name);

    Domkit::CXml empty;
    EXPECT_FALSE(Named().Read(empty)) << "no document, nothing to read";
}
