/*
 * Drives CVPluginKernel with real test libraries through loading, activation, dialogs, saving and
 * unloading. Configurations are written as qvx.config files, the kernel loads or saves them, and
 * the results are read back from its list, the main window's reports and the probe's event log.
 * That log carries the order of destruction: an observer goes before its plug-in object, and the
 * object before its library. A last test covers CVRecordsetServer alone, which owns the plug-in
 * objects handed to it.
 */
#include "velkit/core/vpluginkernel.h"

#include "plugintesting.h"
#include "support/person.h"
#include "support/report_sink.h"
#include "support/sandbox.h"
#include "velkit/core/qvxconfig.h"
#include "velkit/core/vpluginobject.h"
#include "velkit/core/vrecordsetobserver.h"
#include "velkit/core/vrecordsetreader.h"
#include "velkit/core/vrecordsetserver.h"

#include <wx/defs.h>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;
using namespace plugintest;

namespace
{
// Kept with the macro unexpanded, since reports must quote the path as it was given.
const wxString MISSING = L"$(.PluginDir)/libqvxtest_missing.so";

// Tells whether the library is resident without loading it. RTLD_NOLOAD returns a handle only for
// a module already in the process, but that handle adds a reference, so it is closed again;
// otherwise the check itself would keep the library loaded. The file must be given with its macros
// expanded, as dlopen knows nothing of them.
bool IsLoaded(const wxString& file)
{
    void* module = dlopen(file.utf8_str(), RTLD_NOW | RTLD_NOLOAD);
    if (module)
        dlclose(module);
    return module != nullptr;
}

// Each test has a configuration folder of its own, the test plug-ins' folder as "$(.PluginDir)",
// hears the main window's reports and answers the message boxes.
class PluginKernel : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        m_folder = qvxtest::GetSandbox().root / "plugins" / test->name();
        fs::create_directories(m_folder);
        SetMakro(L".ConfigDir", wxString::FromUTF8(m_folder.string()));
        Prepare();
        platform::SetMainWindow(&m_reports);
    }
    // Clears the handle before the member m_reports is destroyed.
    void TearDown() override { platform::SetMainWindow({}); }

    // Replaces the whole file. The plug-in text goes in unescaped, so a test can also pass a
    // section that breaks the XML. The options section is there to show that saving keeps what is
    // not its own.
    void WriteConfig(const std::string& plugins) const
    {
        std::ofstream(m_folder / "qvx.config")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qvx.config>"
            << "<options><set name=\"Grid\"/></options>" << plugins << "</qvx.config>\n";
    }
    // Each entry of the file's "plugins" section as "name|file|activated".
    std::vector<wxString> ConfiguredPlugins() const
    {
        // Opens the file anew, so the result is what was saved and not what a kernel remembers.
        // The element's own name leads each entry, giving four parts such as
        // "plugin|libqvxtest_nullplugin|libqvxtest_nullplugin.so|0". A missing attribute appears
        // as an empty part.
        CQvxConfig config;
        EXPECT_TRUE(config.Open());
        std::vector<wxString> entries;
        const auto section = config.GetNode(L"plugins", false);
        EXPECT_FALSE(section->IsNull());
        const auto children = section->GetChildren();
        for (int index = 0; index < children->GetCount(); ++index)
        {
            const auto child = children->GetItem(index);
            entries.push_back(child->GetName() + L"|" + child->GetAttribute(L"name", L"") + L"|" +
                              child->GetAttribute(L"file", L"") + L"|" +
                              child->GetAttribute(L"activated", L""));
        }
        return entries;
    }
    // Returns the kernel's list lines, whose tab-separated parts are module name, version, path as
    // given and activation. A plug-in without an object has an empty version.
    static std::vector<wxString> List(const CVPluginKernel& kernel)
    {
        CStringArray list;
        kernel.GetPluginList(list);
        return {list.begin(), list.end()};
    }

    fs::path m_folder;
    qvxtest::ReportSink m_reports;
    qvxtest::MessageBoxAnswers m_person;
};
} // namespace

// Whether a plug-in list was ever saved: a first start finds none and may load what ships instead.
TEST_F(PluginKernel, LoadTellsWhetherTheConfigurationHoldsAList)
{
    const struct
    {
        const char* plugins;
        bool fileWritten;
        // The rows are no file, a file without the section, and a file with an empty section. Only
        // the last counts as a saved list, so an empty list differs from none.
        bool found;
    } cases[] = {{"", false, false}, {"", true, false}, {"<plugins/>", true, true}};
    for (const auto& each : cases)
    {
        SCOPED_TRACE(testing::Message() << "file written: " << each.fileWritten << ", " << each.plugins);
        // Removes what the previous row wrote, so that a row without a file really starts without
        // one.
        fs::remove(m_folder / "qvx.config");
        if (each.fileWritten)
            WriteConfig(each.plugins);
        CVPluginKernel kernel;
        EXPECT_FALSE(kernel.FoundList());
        kernel.Load();
        EXPECT_EQ(kernel.FoundList(), each.found);
        EXPECT_TRUE(List(kernel).empty());
    }
}

TEST_F(PluginKernel, LoadTakesTheConfiguredPluginsOnceEach)
{
    const wxString expanded = wxString(QVX_TEST_PLUGIN_DIR) + L"/" + QVX_GOOD_PLUGIN;
    // Six entries give three plug-ins. The first is loaded inactive, and the second repeats its
    // path text, so its activation of 1 is ignored. The next two have no usable file and are
    // skipped. The "other" element is loaded all the same, with activation 0. The last names the
    // first library by its expanded path and counts separately, because paths are compared as
    // text.
    WriteConfig("<plugins>"
                "<plugin name=\"Good\" file=\"$(.PluginDir)/" QVX_GOOD_PLUGIN "\" activated=\"0\"/>"
                "<plugin file=\"$(.PluginDir)/" QVX_GOOD_PLUGIN "\" activated=\"1\"/>"
                "<plugin name=\"without file\" activated=\"1\"/>"
                "<plugin file=\"\" activated=\"1\"/>"
                "<other file=\"" QVX_NULL_PLUGIN "\"/>"
                "<plugin file=\"" +
                expanded.utf8_string() + "\" activated=\"1\"/></plugins>");

    CVPluginKernel kernel;
    EXPECT_EQ(kernel.Load(), 1);

    EXPECT_EQ(List(kernel), (std::vector<wxString>{
                                L"libqvxtest_goodplugin\t2.0.1.5 \t$(.PluginDir)/libqvxtest_goodplugin.so\t0",
                                L"libqvxtest_goodplugin\t2.0.1.5 \t" + expanded + L"\t1",
                                L"libqvxtest_nullplugin\t\tlibqvxtest_nullplugin.so\t0",
                            }))
        << "the second entry of a path changes nothing; the element name is not looked at; the same "
           "library under another path text is a plug-in of its own";
    // The good library is loaded under two keys and makes an object for each, while the null
    // plug-in makes none. The server's count of 2 follows from that.
    EXPECT_EQ(probe::Events(), (Events{"object made", "object made"}));
    EXPECT_EQ(kernel.GetRecordsetServer().GetCount(), 2);
    EXPECT_EQ(PluginAt(kernel, GOOD)->GetModuleName(), expanded);
    EXPECT_TRUE(m_reports.received.empty());

    kernel.UnloadPlugins();
    EXPECT_EQ(kernel.GetRecordsetServer().GetCount(), 0);
    // Both keys refer to one module, which leaves the process when its last reference is closed,
    // so this also shows that each key gave up its own.
    EXPECT_FALSE(IsLoaded(expanded)) << "released when both keys have gone";
}

TEST_F(PluginKernel, LoadWithoutAFileOrSectionLoadsNothing)
{
    CVPluginKernel kernel;
    // Load returns 1 even without a file, so the return value does not tell whether anything was
    // loaded.
    EXPECT_EQ(kernel.Load(), 1);
    WriteConfig("");
    EXPECT_EQ(kernel.Load(), 1);
    WriteConfig("<plugins><plugin file=\"" QVX_GOOD_PLUGIN); // does not parse
    EXPECT_EQ(kernel.Load(), 1);
    EXPECT_TRUE(List(kernel).empty());
}

TEST_F(PluginKernel, FailuresAreReportedWithThePathAsGiven)
{
    // An existing folder without the library, so that a plain file name cannot be found there.
    const fs::path otherFolder = m_folder / "empty";
    fs::create_directories(otherFolder);
    struct Case
    {
        wxString path;
        wxString pluginDir; // empty: the test plug-ins' folder
        const wchar_t* report;
        bool loaderSaid = true; // the system loader's reason is the report's detail
    };
    const Case cases[] = {
        {MISSING, L"", L"Plugin '$(.PluginDir)/libqvxtest_missing.so' konnte nicht geladen werden."},
        {NO_EXPORT, L"", L"'$(.PluginDir)/libqvxtest_noexport.so' ist kein QVX-Plugin."},
        {L"$(.Undeclared)/" QVX_GOOD_PLUGIN, L"",
         L"Plugin '$(.Undeclared)/libqvxtest_goodplugin.so' konnte nicht geladen werden."},
        // A relative path never means the current folder, though the library lies there.
        {QVX_GOOD_PLUGIN, wxString::FromUTF8(otherFolder.string()),
         L"Plugin 'libqvxtest_goodplugin.so' konnte nicht geladen werden."},
        {QVX_GOOD_PLUGIN, L"relative/folder",
         L"Plugin 'libqvxtest_goodplugin.so' konnte nicht geladen werden.", false},
        {L"", L"", L"Plugin '' konnte nicht geladen werden.", false},
    };
    const fs::path folderBefore = fs::current_path();
    // The current folder now holds the good library, so the rows with a bare file name would load
    // it if the kernel or the system loader looked there.
    fs::current_path(QVX_TEST_PLUGIN_DIR);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.path + L" in " + test.pluginDir);
        SetMakro(L".PluginDir", test.pluginDir.empty() ? wxString(QVX_TEST_PLUGIN_DIR) : test.pluginDir);
        m_reports.received.clear();
        CVPluginKernel kernel;
        EXPECT_EQ(kernel.LoadPlugin(test.path.wc_str(), true), 0);
        // The expected line is the error type 16 followed by the text, with the path in its
        // unexpanded form.
        EXPECT_EQ(m_reports.Lines(), (std::vector<wxString>{wxString::Format(L"16 %s", test.report)}));
        ASSERT_FALSE(m_reports.received.empty());
        // Two rows expect an empty detail: the relative plug-in folder and the empty path. The
        // others must carry the loader's reason.
        EXPECT_EQ(m_reports.received[0].m_strDetail.empty(), !test.loaderSaid);
        EXPECT_TRUE(List(kernel).empty());
        EXPECT_EQ(kernel.UnloadPlugin(test.path.wc_str()), 0);
    }
    fs::current_path(folderBefore);
    // Of these paths, just the library lacking the export gets loaded, so it is the one that
    // leaves an event.
    EXPECT_EQ(probe::Events(), (Events{"no-export library gone"}))
        << "a library that is no plug-in is released";
}

// A registration that adds an object and then throws, whatever the exception's type: that plug-in
// fails with the report, its object goes before its library, and the next ones still load.
TEST_F(PluginKernel, ARegistrationThatThrowsFailsThatPluginAlone)
{
    // The first row's exception supplies the report text and the detail itself. The other two get
    // the general message naming the path, and their own text becomes the detail.
    const struct
    {
        const char* failure;
        const wchar_t* report;
        const wchar_t* detail;
    } cases[] = {
        {"plugin", L"16 Registrierung fehlgeschlagen", L"Detail"},
        {"runtime", L"16 Plugin '$(.PluginDir)/libqvxtest_failingplugin.so' konnte nicht geladen werden.",
         L"kaputt"},
        {"own", L"16 Plugin '$(.PluginDir)/libqvxtest_failingplugin.so' konnte nicht geladen werden.",
         L"eigener Fehler"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.failure);
        probe::Events().clear();
        // The failure is chosen before Load, because the registration throws while the library is
        // being loaded.
        probe::SetFailure(c.failure);
        m_reports.received.clear();
        WriteConfig("<plugins><plugin file=\"$(.PluginDir)/" QVX_FAILING_PLUGIN "\" activated=\"1\"/>"
                    "<plugin file=\"$(.PluginDir)/" QVX_GOOD_PLUGIN "\" activated=\"1\"/></plugins>");
        {
            // The kernel lives in an inner block so that the events of its destruction are already
            // in the log when it is compared.
            CVPluginKernel kernel;
            EXPECT_NO_THROW(kernel.Load());
            EXPECT_EQ(m_reports.Lines(), std::vector<wxString>{c.report});
            ASSERT_EQ(m_reports.received.size(), 1u);
            EXPECT_EQ(m_reports.received[0].m_strDetail, c.detail);
            EXPECT_EQ(List(kernel).size(), 1u) << "the good plug-in after it loaded";
            EXPECT_EQ(kernel.GetRecordsetServer().GetCount(), 1);
            EXPECT_EQ(kernel.LoadPlugin(FAILING.wc_str(), true), 0) << "not remembered as loaded";
        }
        // Nine events: three for the failing plug-in during Load, one for the good object, three
        // more for the second attempt by LoadPlugin, and two when the kernel is destroyed. The
        // second three also show that a failed path is tried afresh.
        EXPECT_EQ(probe::Events(),
                  (Events{"failing object made", "failing object gone", "failing library gone", "object made",
                          "failing object made", "failing object gone", "failing library gone", "object gone",
                          "library gone"}));
    }
}

TEST_F(PluginKernel, UnloadWaitsForTheObserversAndTheObject)
{
    CVPluginKernel kernel;
    ASSERT_EQ(kernel.LoadPlugin(GOOD.wc_str(), true), 1);
    // Returns 1 for a path already loaded, but the new activation flag is not applied.
    EXPECT_EQ(kernel.LoadPlugin(GOOD.wc_str(), false), 1);
    EXPECT_EQ(kernel.IsPluginActive(GOOD.wc_str()), 1) << "loading a known path again changes nothing";

    CVPlugin* plugin = PluginAt(kernel, GOOD);
    ASSERT_NE(plugin, nullptr);
    CVRecordsetObserver* observer = plugin->CreateObserver();
    ASSERT_NE(observer, nullptr);
    EXPECT_EQ(plugin->GetObserverCount(), 1);
    EXPECT_EQ(kernel.UnloadPlugin(GOOD.wc_str()), 0) << "an observer of the library lives";
    EXPECT_EQ(List(kernel).size(), 1u);

    // Delete gives the observer back to its plug-in, whose count falls from 1 to 0 and no longer
    // blocks unloading.
    EXPECT_EQ(observer->Delete(), 1);
    EXPECT_EQ(plugin->GetObserverCount(), 0);
    probe::SetRemovable(false);
    EXPECT_EQ(kernel.UnloadPlugin(GOOD.wc_str()), 0) << "the plug-in object refuses";
    probe::SetRemovable(true);
    EXPECT_EQ(kernel.UnloadPlugin(GOOD.wc_str()), 1);
    EXPECT_EQ(kernel.UnloadPlugin(GOOD.wc_str()), 0) << "unknown now";
    EXPECT_TRUE(List(kernel).empty());
    // The two refused attempts leave no trace in the log, so a refusal must not destroy anything
    // halfway.
    EXPECT_EQ(probe::Events(),
              (Events{"object made", "observer made", "observer gone", "object gone", "library gone"}));
}

TEST_F(PluginKernel, UnloadPluginsDeletesRefusingObjectsButKeepsLibrariesWithLiveObservers)
{
    CVPluginKernel kernel;
    ASSERT_EQ(kernel.LoadPlugin(GOOD.wc_str(), true), 1);
    ASSERT_EQ(kernel.LoadPlugin(NUL.wc_str(), true), 1);
    // Unlike UnloadPlugin, UnloadPlugins does not heed an object's refusal. A live observer still
    // holds it back, since its code lies in the library.
    probe::SetRemovable(false);
    CVRecordsetObserver* observer = PluginAt(kernel, GOOD)->CreateObserver();

    // The result is 1 although one plug-in stays, so it cannot be taken to mean that the kernel is
    // empty. The null plug-in has gone, which leaves a list of one.
    EXPECT_EQ(kernel.UnloadPlugins(), 1);
    EXPECT_EQ(List(kernel).size(), 1u) << "the library whose observer lives stays, with its object";
    EXPECT_EQ(probe::Events(), (Events{"object made", "observer made"}));

    observer->Delete(); // its window closes late: the plug-in is still there to take it back
    // The object still refuses removal here. With the observer gone, it is deleted nevertheless,
    // and its library follows.
    EXPECT_EQ(kernel.UnloadPlugins(), 1);
    EXPECT_TRUE(List(kernel).empty());
    EXPECT_EQ(probe::Events(),
              (Events{"object made", "observer made", "observer gone", "object gone", "library gone"}));
}

TEST_F(PluginKernel, DestroyingTheKernelReleasesItsPlugins)
{
    {
        // Loaded inactive, which makes an object just the same, and the end of the block must
        // release it before its library.
        CVPluginKernel kernel;
        ASSERT_EQ(kernel.LoadPlugin(GOOD.wc_str(), false), 1);
    }
    EXPECT_EQ(probe::Events(), (Events{"object made", "object gone", "library gone"}));
}

TEST_F(PluginKernel, APluginWithoutObjectStaysInactiveAndCanBeRemoved)
{
    CVPluginKernel kernel;
    ASSERT_EQ(kernel.LoadPlugin(NUL.wc_str(), true), 1);
    EXPECT_EQ(kernel.IsPluginActive(NUL.wc_str()), 0);
    // Reports 1 though there is no object to activate, so success has to be checked with
    // IsPluginActive.
    EXPECT_EQ(kernel.ActivatePlugin(NUL.wc_str(), 1), 1);
    EXPECT_EQ(kernel.IsPluginActive(NUL.wc_str()), 0);
    CVPlugin* plugin = PluginAt(kernel, NUL);
    EXPECT_EQ(plugin->GetPluginObject(), nullptr);
    EXPECT_EQ(plugin->CreateObserver(), nullptr);
    EXPECT_EQ(plugin->GetModuleVersion(), L"");
    EXPECT_EQ(kernel.GetRecordsetServer().GetCount(), 0);
    EXPECT_EQ(kernel.UnloadPlugin(NUL.wc_str()), 1);
    EXPECT_TRUE(List(kernel).empty());
}

TEST_F(PluginKernel, DialogsFallBackToTheNotAvailableBox)
{
    CVPluginKernel kernel;
    ASSERT_EQ(kernel.LoadPlugin(GOOD.wc_str(), true), 1);
    ASSERT_EQ(kernel.LoadPlugin(NUL.wc_str(), true), 1);

    // The kernel's dialog calls return 1 whether a dialog, the substitute box or nothing was
    // shown. Called on the plug-in directly, the substitute box gives 2.
    EXPECT_EQ(kernel.DoAboutDlg(GOOD.wc_str()), 1);
    EXPECT_EQ(probe::Events().back(), "about shown") << "the plug-in's own About box";
    EXPECT_EQ(kernel.DoSettingsDlg(GOOD.wc_str()), 1);
    EXPECT_EQ(PluginAt(kernel, GOOD)->DoSettingsDlg(), 2);
    EXPECT_EQ(PluginAt(kernel, NUL)->DoAboutDlg(), 2);
    EXPECT_EQ(kernel.DoSettingsDlg(NUL.wc_str()), 1);
    EXPECT_EQ(kernel.DoAboutDlg(L"unknown.so"), 1);
    EXPECT_EQ(kernel.DoSettingsDlg(L"unknown.so"), 1);

    // Four boxes from seven calls: two for the good plug-in's settings and two for the plug-in
    // without an object. The good plug-in shows its own About box, and unknown paths show nothing.
    EXPECT_EQ(m_person.texts, std::vector<wxString>(4, L"Der Dialog ist nicht verfügbar."));
    EXPECT_EQ(m_person.styles, (std::vector<long>{wxOK | wxICON_NONE, wxOK | wxICON_NONE,
                                                  wxOK | wxICON_INFORMATION, wxOK | wxICON_INFORMATION}))
        << "the object's default shows a plain box, a plug-in without object one with the information icon";
}

TEST_F(PluginKernel, ActivationAndIteration)
{
    CVPluginKernel kernel;
    // In an empty kernel the first position is already the end, so a loop can test IsEnd before
    // fetching anything.
    EXPECT_TRUE(kernel.IsEnd(kernel.GetFirstPluginPosition()));
    ASSERT_EQ(kernel.LoadPlugin(GOOD.wc_str(), false), 1);
    ASSERT_EQ(kernel.LoadPlugin(NUL.wc_str(), false), 1);
    EXPECT_EQ(kernel.IsPluginActive(GOOD.wc_str()), 0);
    EXPECT_EQ(kernel.ActivatePlugin(GOOD.wc_str(), 1), 1);
    EXPECT_EQ(kernel.IsPluginActive(GOOD.wc_str()), 1);
    // An unknown path is answered with 1 as well, and it does not create an entry.
    EXPECT_EQ(kernel.ActivatePlugin(L"unknown.so", 1), 1);
    EXPECT_EQ(kernel.IsPluginActive(L"unknown.so"), 0);
    EXPECT_EQ(kernel.IsPluginActive(L"$(.PluginDir)/" QVX_GOOD_PLUGIN L" "), 0) << "paths compare exactly";

    // A plug-in observer in a reader follows its plug-in's activation.
    CVRecordsetReader reader;
    CVRecordsetObserver* observer = PluginAt(kernel, GOOD)->CreateObserver();
    reader.AddObserver(observer);
    CVStringArray keywords;
    reader.GetKeywords(keywords);
    // Find gives an index, or -1 if the word is missing. The plug-in's word must be the last one,
    // after the keywords the reader already has.
    EXPECT_EQ(keywords.Find(L"GOODWORD", true), int(keywords.size()) - 1);
    // The observer stays attached to the reader, yet its keywords vanish once its plug-in is
    // inactive.
    kernel.ActivatePlugin(GOOD.wc_str(), 0);
    keywords.clear();
    reader.GetKeywords(keywords);
    EXPECT_EQ(keywords.Find(L"GOODWORD", true), -1);
    reader.RemoveObserver(observer);
    EXPECT_EQ(observer->Delete(), 1);

    CStringArray list;
    list.Add(L"kept");
    // The result is the length of the whole list and not the number of plug-ins: one line already
    // there plus two makes 3.
    EXPECT_EQ(kernel.GetPluginList(list), 3) << "lines are appended";

    std::vector<wxString> paths;
    // The loop head has no step because GetNextPlugin moves the position on itself, while filling
    // in the path and the plug-in. Leaving out that call would loop for ever.
    for (auto position = kernel.GetFirstPluginPosition(); !kernel.IsEnd(position);)
    {
        CString path;
        CVPlugin* plugin = nullptr;
        kernel.GetNextPlugin(position, path, plugin);
        EXPECT_EQ(plugin->GetPath(), path);
        paths.push_back(path);
    }
    EXPECT_EQ(paths, (std::vector<wxString>{GOOD, NUL}));
}

TEST_F(PluginKernel, SaveWritesTheLoadedPluginsAndKeepsThoseThatFailedAtStart)
{
    // The missing library is listed twice with different activation, to show that the first entry
    // decides both the single attempt and what is saved.
    WriteConfig("<plugins>"
                "<plugin file=\"$(.PluginDir)/libqvxtest_gone.so\" activated=\"1\"/>"
                "<plugin file=\"" QVX_NULL_PLUGIN "\" activated=\"1\"/>"
                "<plugin file=\"$(.PluginDir)/libqvxtest_gone.so\" activated=\"0\"/>"
                "</plugins>");
    CVPluginKernel kernel;
    kernel.Load();
    EXPECT_EQ(m_reports.received.size(), 1u) << "a path that failed is tried once";
    ASSERT_EQ(kernel.LoadPlugin(GOOD.wc_str(), true), 1);
    EXPECT_EQ(kernel.Save(), 1);

    // The good plug-in comes first although it was loaded last. The failed path follows the loaded
    // ones and keeps its configured activation of 1, so a library that is absent for a while is
    // not forgotten. The null plug-in was configured with 1 but is saved with 0, because without
    // an object it never became active.
    EXPECT_EQ(ConfiguredPlugins(),
              (std::vector<wxString>{
                  L"plugin|libqvxtest_goodplugin|$(.PluginDir)/libqvxtest_goodplugin.so|1",
                  L"plugin|libqvxtest_nullplugin|libqvxtest_nullplugin.so|0",
                  L"plugin|libqvxtest_gone|$(.PluginDir)/libqvxtest_gone.so|1",
              }));
    CQvxConfig config;
    ASSERT_TRUE(config.Open());
    EXPECT_FALSE(config.Find(L"options;set", false)->IsNull()) << "other sections stay";
}

TEST_F(PluginKernel, SaveWithoutPluginsLeavesAnEmptySection)
{
    // Load is not called, so the kernel does not know old.so as a failed path and Save drops it.
    // The XML comment has to go too, which the HasChildren check below confirms.
    WriteConfig("<plugins><plugin file=\"old.so\"/><!-- note --></plugins>");
    CVPluginKernel kernel;
    EXPECT_EQ(kernel.Save(), 1);
    EXPECT_TRUE(ConfiguredPlugins().empty());
    CQvxConfig config;
    ASSERT_TRUE(config.Open());
    EXPECT_FALSE(config.GetNode(L"plugins", false)->HasChildren());

    // Points the configuration at a folder that was not created, so the second Save has nowhere to
    // write.
    SetMakro(L".ConfigDir", wxString::FromUTF8((m_folder / "not" / "there").string()));
    EXPECT_EQ(kernel.Save(), 1) << "a file that cannot be written is no failure of the kernel";
}

namespace
{
// Counts its destructions in an integer owned by the test, which makes it visible when the server
// deletes an object.
struct PlainObject : CVPluginObject
{
    explicit PlainObject(int* deleted) : m_deleted(deleted) {}
    ~PlainObject() override { ++*m_deleted; }
    int* m_deleted;
};

// With two bases, the observer part may lie at another address than the plug-in object. The server
// has to find it from the object it was given, and the test compares against a properly converted
// pointer.
struct ObservingObject : PlainObject, CVRecordsetObserver
{
    using PlainObject::PlainObject;
};
} // namespace

TEST(PluginServer, OwnsItsObjectsThroughRemoveAndClear)
{
    int deleted = 0;
    CVRecordsetServer server;
    auto* plain = new PlainObject(&deleted);
    auto* observing = new ObservingObject(&deleted);
    server.AddPlugin(plain);
    server.AddPlugin(plain);
    server.AddPlugin(observing);
    EXPECT_EQ(server.GetCount(), 2) << "an object is held once";
    EXPECT_EQ(server.GetObserver(0), nullptr);
    EXPECT_EQ(server.GetObserver(1), static_cast<CVRecordsetObserver*>(observing));
    // With two objects the valid indices are 0 and 1, so 2 and -1 lie just outside either end and
    // must throw.
    EXPECT_THROW(server.GetAt(2), std::invalid_argument);
    EXPECT_THROW(server.GetObserver(-1), std::invalid_argument);

    // An object on the stack that was never added. The server must not delete what it does not
    // hold, and deleting this one would be undefined behaviour.
    PlainObject stranger(&deleted);
    server.RemovePlugin(&stranger);
    EXPECT_EQ(deleted, 0);
    // Removal also deletes, so plain must not be used from here on. The remaining object moves up
    // from index 1 to 0.
    server.RemovePlugin(plain);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(server.GetAt(0), observing);
    // Adding null must not disturb Clear, which deletes the one real object left and brings the
    // counter from 1 to 2.
    server.AddPlugin(nullptr);
    server.Clear();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(server.GetCount(), 0);
}
