/*
 * Tests the configuration file's whole life: created, read, changed, saved, found damaged and
 * interrupted in the middle of a save. A test usually writes raw bytes, opens them through
 * CQvxConfig, and checks both the values read and the bytes left on disk. Open loads the document,
 * changes stay in memory, and Close writes them if the document counts as modified. The fixture
 * supplies a fixed clock, so stamps can be compared as text, and a main window that collects
 * reports. The last test forks a writer process and kills it during its saves, with a pipe telling
 * the parent how far it got.
 */
#include "velkit/core/qvxconfig.h"

#include "platform/clock.h"
#include "platform/messages.h"
#include "support/sandbox.h"
#include "velkit/core/vmakros.h"
#include "velkit/core/vreport.h"

#include <wx/utils.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Stands still at one moment, which the stamps show as 02.01.2024 09:05:07, so saved files can be
// compared in full.
struct FixedClock : platform::Clock
{
    platform::LocalTime Now() const override { return {2024, 1, 2, 9, 5, 7, 0}; }
    std::int64_t TickMilliseconds() const override { return 0; }
};

// Each test works in a configuration folder of its own and hears the reports sent to the main
// window.
class Config : public testing::Test
{
protected:
    void SetUp() override
    {
        // The running test's name becomes the folder's name, which keeps tests from meeting each
        // other's files.
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        m_folder = qvxtest::GetSandbox().root / "config" / test->name();
        fs::create_directories(m_folder);
        platform::SetClock(&m_clock);
        // The message carries a pointer to the report in lParam. The text is stored rather than
        // the pointer, so the list does not depend on how long the report lives.
        m_window.BindMessage(WM_REPORT,
                             [this](std::uintptr_t, std::intptr_t lParam)
                             {
                                 m_reports.push_back(reinterpret_cast<const CVReport*>(lParam)->m_strText);
                                 return 0;
                             });
        platform::SetMainWindow(&m_window);
    }
    // The clock and the window are members of the fixture, so the platform has to let go of both
    // before they are destroyed.
    void TearDown() override
    {
        platform::SetMainWindow({});
        platform::SetClock(nullptr);
    }

    std::string File() const { return (m_folder / "qvx.config").string(); }
    wxString Path() const { return wxString::FromUTF8(File()); }
    // Binary mode keeps CR and LF as they are for the byte comparisons. A file that cannot be
    // opened reads as empty text.
    std::string Bytes() const
    {
        std::ifstream in(File(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Write(const std::string& bytes) const { std::ofstream(File(), std::ios::binary) << bytes; }
    // Counts every entry, folders and links too, so a temporary file left by a save shows up as
    // one too many.
    size_t FilesInFolder() const { return size_t(std::distance(fs::directory_iterator(m_folder), {})); }

    fs::path m_folder;
    FixedClock m_clock;
    platform::MessageTarget m_window;
    std::vector<CString> m_reports;
};
} // namespace

TEST_F(Config, FreshFileGetsRootAndStamps)
{
    // The second argument false asks for a writable configuration; without it the object is
    // read-only.
    CQvxConfig config(Path().wc_str(), false);
    ASSERT_TRUE(config.Open());
    // A document made from nothing counts as modified from the start, so Close saves it without a
    // call to SetModified.
    EXPECT_TRUE(config.IsModified());
    EXPECT_EQ(config.GetCreated(), L"02.01.2024 09:05:07");
    EXPECT_EQ(config.GetCreatedBy(), wxGetUserId());
    EXPECT_FALSE(fs::exists(File())) << "nothing on disk before Close";
    ASSERT_TRUE(config.Close());
    EXPECT_FALSE(config.Close()) << "the document is gone after the save";

    const std::string bytes = Bytes();
    const std::string user(wxGetUserId().utf8_str());
    // Comparing the whole text fixes the declaration, the order of the attributes, the starting
    // counter 0 and the final line feed.
    EXPECT_EQ(bytes, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qvx.config created=\"02.01.2024 "
                     "09:05:07\" createdby=\"" +
                         user + "\" ctn=\"0\" modified=\"02.01.2024 09:05:07\" modifiedby=\"" + user +
                         "\" />\n");
    // The word struct is needed because stat is also the name of a function. The empty braces are
    // an initializer that zeroes the variable, not the body of a type.
    struct stat info
    {
    };
    ASSERT_EQ(stat(File().c_str(), &info), 0);
    // A new file can be read and written by its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    CQvxConfig reader(Path().wc_str());
    ASSERT_TRUE(reader.Open());
    EXPECT_EQ(reader.GetModified(), L"02.01.2024 09:05:07");
    EXPECT_EQ(reader.GetModifiedBy(), wxGetUserId());
    EXPECT_EQ(reader.GetCount(), 0);
}

TEST_F(Config, DefaultPathComesFromTheConfigDirMacro)
{
    ASSERT_TRUE(KT::MAKROS::DeclareMakro(L".ConfigDir", wxString::FromUTF8(m_folder.string())));
    // A null path means the default one: the macro's folder with qvx.config appended.
    CQvxConfig config(nullptr, false);
    EXPECT_EQ(config.GetPath(), Path());
    // Macros outlive the test, so this one is removed to keep its folder from leaking into later
    // tests.
    KT::MAKROS::DeleteMakro(L".ConfigDir");
}

TEST_F(Config, ReadOnlyNeverWritesAndReadingLeavesTheFileAsItWas)
{
    CQvxConfig missing(Path().wc_str());
    EXPECT_FALSE(missing.Open());
    // Asking for a node never yields a null pointer here but a node whose IsNull is true, even
    // with the create flag set. Callers can go on without a check of the pointer.
    EXPECT_TRUE(missing.GetNode(L"options", true)->IsNull());
    EXPECT_TRUE(missing.Close());
    EXPECT_FALSE(fs::exists(File()));

    // Single quotes, CR LF, extra spaces and blank lines would not survive being written anew, so
    // equal bytes later prove that no save took place. The counter 5000000000 does not fit into 32
    // bits.
    const std::string handWritten = "<?xml version='1.0'?>\r\n<qvx.config ctn=\"5000000000\"   created=\"x\">"
                                    "<options><set name='Grid' rows=\"3\"/></options>\n\n</qvx.config>";
    Write(handWritten);
    CQvxConfig reader(Path().wc_str());
    ASSERT_TRUE(reader.Open());
    EXPECT_EQ(reader.GetCount(), 5000000000LL);
    EXPECT_EQ(reader.GetCreated(), L"x");
    EXPECT_EQ(reader.Find(L"options;set", false)->GetAttribute(L"rows", 0), 3);
    // A read-only document may be changed in memory, but SetModified has no effect on it, so Close
    // succeeds without writing.
    reader.GetNode(L"snippets", true)->SetValue(L"changed in memory");
    reader.SetModified(true);
    EXPECT_FALSE(reader.IsModified());
    EXPECT_TRUE(reader.Close());

    CQvxConfig writer(Path().wc_str(), false);
    ASSERT_TRUE(writer.Open());
    EXPECT_EQ(writer.GetChildren(L"options")->GetCount(), 1);
    EXPECT_TRUE(writer.Close());
    EXPECT_EQ(Bytes(), handWritten) << "opened, read and closed without a change: byte for byte the same";
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(Config, SaveKeepsTheCounterAndReplacesStamps)
{
    Write("<qvx.config ctn=\"41\" created=\"01.01.2020 00:00:00\" modified=\"old\"><queries/></qvx.config>");
    CQvxConfig config(Path().wc_str(), false);
    ASSERT_TRUE(config.Open());
    // The counter goes from 41 to 42. The creation stamp has to survive the save, while "old"
    // gives way to the clock's time.
    config.IncCount();
    config.GetNode(L"queries", false)->NewChild(L"query")->SetValue(L"SELECT 'x'");
    config.SetModified(true);
    ASSERT_TRUE(config.Close());

    CQvxConfig reader(Path().wc_str());
    ASSERT_TRUE(reader.Open());
    EXPECT_EQ(reader.GetCount(), 42);
    EXPECT_EQ(reader.GetCreated(), L"01.01.2020 00:00:00");
    EXPECT_EQ(reader.GetModified(), L"02.01.2024 09:05:07");
    EXPECT_EQ(reader.Find(L"queries;query", false)->GetValue(), L"SELECT 'x'");
}

// A configuration kept in a dotfiles folder and linked into place stays linked: the file it names
// is updated and keeps its mode.
TEST_F(Config, SaveThroughALinkUpdatesTheLinkedFile)
{
    const fs::path dotfiles = m_folder / "dotfiles";
    fs::create_directories(dotfiles);
    const fs::path real = dotfiles / "qvx.config";
    std::ofstream(real) << "<qvx.config ctn=\"1\"><options/></qvx.config>";
    // Mode 0640 differs from the 0600 of a new file, so the check at the end can tell a kept mode
    // from a fresh one.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A chain of two links, the first relative.
    fs::create_symlink(real, m_folder / "middle.config");
    // The chain runs from qvx.config to middle.config and on to dotfiles/qvx.config. The relative
    // target counts from the link's folder, not from the current directory.
    fs::create_symlink("middle.config", File());

    CQvxConfig config(Path().wc_str(), false);
    ASSERT_TRUE(config.Open());
    config.IncCount();
    config.SetModified(true);
    ASSERT_TRUE(config.Close());

    // Had the save replaced the path it was given, a plain file would now stand where the link
    // was.
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(fs::read_symlink(File()), "middle.config");
    EXPECT_TRUE(fs::is_symlink(m_folder / "middle.config"));
    // Opening the target directly, not through the links, shows that the new counter reached it.
    CQvxConfig reader(wxString::FromUTF8(real.string()).wc_str());
    ASSERT_TRUE(reader.Open());
    EXPECT_EQ(reader.GetCount(), 2);
    struct stat info
    {
    };
    ASSERT_EQ(stat(real.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dotfiles), fs::directory_iterator()), 1)
        << "no temporary file left";
}

TEST_F(Config, FindWalksAndCreatesPaths)
{
    Write("<qvx.config><options/><systems><q:dbms xmlns:q=\"urn:q\"/></systems></qvx.config>");
    {
        CQvxConfig config(Path().wc_str(), false);
        ASSERT_TRUE(config.Open());
        EXPECT_TRUE(config.Find(L"missing;dbms", false)->IsNull());
        // The element is q:dbms, and the search for dbms does not skip the prefix.
        EXPECT_TRUE(config.Find(L"systems;dbms", false)->IsNull()) << "a prefixed element never matches";
        EXPECT_TRUE(config.Find(L"", true)->IsNull());
        EXPECT_TRUE(config.Find(L"options;;x", true)->IsNull()) << "an empty name is no element";
        EXPECT_EQ(config.Find(L"options", false)->GetName(), L"options");
        ASSERT_TRUE(config.Close());
    }
    // The two lookups with the create flag failed, and they must not have led to a save either.
    EXPECT_EQ(Bytes(), "<qvx.config><options/><systems><q:dbms xmlns:q=\"urn:q\"/></systems></qvx.config>");

    // The first write of a profile value into a fresh file.
    fs::remove(File());
    CQvxConfig fresh(Path().wc_str(), false);
    ASSERT_TRUE(fresh.Open());
    // Both levels are missing, and one call creates them: systems, then dbms inside it. A fresh
    // document already counts as modified, so the attribute is saved without SetModified.
    auto dbms = fresh.Find(L"systems;dbms", true);
    ASSERT_FALSE(dbms->IsNull());
    dbms->SetAttribute(L"products", L"Oracle;ACCESS;EXCEL;Microsoft SQL Server;SQLite");
    ASSERT_TRUE(fresh.Close());

    CQvxConfig reader(Path().wc_str());
    ASSERT_TRUE(reader.Open());
    EXPECT_EQ(reader.Find(L"systems;dbms", false)->GetAttribute(L"products", L""),
              L"Oracle;ACCESS;EXCEL;Microsoft SQL Server;SQLite");
}

// A file that does not load is never written, and it is reported once however many parts open it
// (each reader and writer of the start does), until it has loaded again.
TEST_F(Config, DamagedFileIsReportedOnceAndLeftUntouched)
{
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // The second file declares no encoding and is therefore read as UTF-8, where the single byte
    // FC is invalid. The third holds proper UTF-8 but names an encoding that cannot be looked up,
    // and it has to fail rather than be read by guesswork.
    const Case cases[] = {
        {"not well-formed", "<qvx.config><connections><c name=\"x\"></connections>"},
        {"Latin-1 read as UTF-8",
         "<qvx.config><connections><c uid=\"M\xFCller\"/></connections></qvx.config>"},
        {"an encoding the system does not know",
         "<?xml version=\"1.0\" encoding=\"x-no-such-code\"?>\n"
         "<qvx.config><connections><c uid=\"M\xC3\xBCller\"/></connections></qvx.config>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_reports.clear();
        Write(c.bytes);
        // Three rounds with a writer and a reader each make six failed opens, against one report
        // expected below.
        for (int start = 0; start < 3; ++start)
        {
            CQvxConfig writer(Path().wc_str(), false);
            EXPECT_FALSE(writer.Open());
            EXPECT_TRUE(writer.GetNode(L"connections", true)->IsNull());
            // Even when told that it is modified, a document that never loaded must not be saved;
            // otherwise an almost empty file would replace the damaged one and its contents would
            // be lost.
            writer.SetModified(true);
            EXPECT_FALSE(writer.Close());
            CQvxConfig reader(Path().wc_str());
            EXPECT_FALSE(reader.Open());
        }
        EXPECT_EQ(Bytes(), c.bytes);
        EXPECT_EQ(FilesInFolder(), 1u);
        // This has to stop the test on failure, because the next line reads the first report.
        ASSERT_EQ(m_reports.size(), 1u);
        EXPECT_NE(m_reports[0].find(Path()), wxString::npos) << m_reports[0];

        // Mended, it loads; damaged again, it is reported again.
        Write("<qvx.config/>");
        ASSERT_TRUE(CQvxConfig(Path().wc_str()).Open());
        Write(c.bytes);
        EXPECT_FALSE(CQvxConfig(Path().wc_str()).Open());
        EXPECT_EQ(m_reports.size(), 2u);
        Write("<qvx.config/>");
        // This load resets the memory of the failure. All cases use the same path, so without it
        // the next case's first failure would stay silent.
        ASSERT_TRUE(CQvxConfig(Path().wc_str()).Open());
    }
}

// A file in an encoding of its own keeps its letters: read in that encoding, left as it is when
// nothing changed, saved as UTF-8 that says so when something did.
TEST_F(Config, FileInADeclaredEncodingKeepsItsLetters)
{
    struct Case
    {
        const char* encoding;
        const char* user; // in that encoding
        const wchar_t* read;
        const char* saved; // in UTF-8
    };
    // The bytes C3 BC are ü in UTF-8 but Ã and ¼ in windows-1252, so the first row shows that the
    // declaration decides and not the look of the bytes. In the second, A4 is the euro sign, which
    // sets ISO-8859-15 apart from ISO-8859-1.
    const Case cases[] = {
        {"windows-1252", "M\xC3\xBCller", L"MÃ¼ller", "M\xC3\x83\xC2\xBCller"},
        {"ISO-8859-15", "\xA4 M\xFCller", L"€ Müller", "\xE2\x82\xAC M\xC3\xBCller"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.encoding);
        const std::string bytes = std::string("<?xml version=\"1.0\" encoding=\"") + c.encoding +
                                  "\"?>\n<qvx.config createdby=\"" + c.user + "\"><connections><c uid=\"" +
                                  c.user + "\"/></connections></qvx.config>";
        Write(bytes);
        CQvxConfig unchanged(Path().wc_str(), false);
        ASSERT_TRUE(unchanged.Open());
        EXPECT_EQ(unchanged.GetCreatedBy(), c.read);
        EXPECT_EQ(unchanged.Find(L"connections;c", false)->GetAttribute(L"uid", L""), c.read);
        ASSERT_TRUE(unchanged.Close());
        EXPECT_EQ(Bytes(), bytes);

        CQvxConfig writer(Path().wc_str(), false);
        ASSERT_TRUE(writer.Open());
        // No content changes; the flag alone brings about the save, and with it the conversion to
        // UTF-8.
        writer.SetModified(true);
        ASSERT_TRUE(writer.Close());
        const std::string saved = Bytes();
        // Searching backwards from position 0 can match at the very start alone, so this tests for
        // a prefix.
        EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u) << saved;
        EXPECT_NE(saved.find(std::string("uid=\"") + c.saved + "\""), std::string::npos) << saved;
        CQvxConfig reader(Path().wc_str());
        ASSERT_TRUE(reader.Open());
        EXPECT_EQ(reader.GetCreatedBy(), c.read);
        EXPECT_EQ(reader.Find(L"connections;c", false)->GetAttribute(L"uid", L""), c.read);
    }
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(Config, InterruptedSaveLeavesTheOldFileWhole)
{
    Write("<qvx.config ctn=\"1\"><options/></qvx.config>");
    const std::string old = Bytes();
    CQvxConfig writer(Path().wc_str(), false);
    ASSERT_TRUE(writer.Open());
    // The value is 64 KiB, far more than the 4096 bytes allowed below, so the save is certain to
    // hit the limit partway.
    writer.GetNode(L"snippets", true)->SetValue(wxString(L'x', 64 * 1024));
    writer.SetModified(true);

    // The disk "fills up" while the new content is written, before it could replace the old file.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. Ignored,
    // it lets the write fail with an error that Close can return.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Lowering the soft limit alone leaves the hard one in place, so the old value can be restored
    // without privileges.
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool closed = writer.Close();
    // The limit and the handler are restored before the checks, so that neither test output nor a
    // later save runs into them.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(closed);
    // After the failure the document is still loaded and still modified, which is what makes the
    // second Close below possible.
    EXPECT_TRUE(writer.IsModified());
    EXPECT_EQ(Bytes(), old);
    EXPECT_EQ(FilesInFolder(), 1u) << "no temporary file left behind";

    ASSERT_TRUE(writer.Close()) << "the next Close tries again";
    CQvxConfig reader(Path().wc_str());
    ASSERT_TRUE(reader.Open());
    EXPECT_EQ(reader.GetNode(L"snippets", false)->GetValue().length(), 64u * 1024);
}

namespace
{
// Generation g of the killed writer's file: the counter is g, and every item of the list says g
// in its attribute and in the length of its text, so a file mixed from two saves shows.
constexpr int KILL_ITEMS = 200;

// The old items are removed first, so each generation holds exactly 200. The text length is the
// remainder by 13 times 8: generation 15 gives 16 letters, generation 13 gives none. Neighbouring
// generations therefore always differ in size.
void WriteGeneration(CQvxConfig& config, long long generation)
{
    auto items = config.GetNode(L"items", true);
    items->RemoveChildren();
    for (int index = 0; index < KILL_ITEMS; ++index)
    {
        auto item = items->NewChild(L"item");
        item->SetAttribute(L"gen", generation);
        item->SetValue(wxString(L'x', size_t(generation % 13) * 8));
    }
}

// The generation the file holds; -1 when it does not load or is not one whole generation.
long long ReadGeneration(const wxString& path)
{
    CQvxConfig config(path.wc_str());
    if (!config.Open())
        return -1;
    const long long generation = config.GetCount();
    const auto items = config.GetChildren(L"items");
    // The number of items is checked before the loop, so an item lost from the list shows as well
    // as a wrong one.
    if (items->GetCount() != KILL_ITEMS)
        return -1;
    for (int index = 0; index < KILL_ITEMS; ++index)
    {
        const auto item = items->GetItem(index);
        // Attribute and length both have to fit the counter. If the counter says 15, an item with
        // gen 14 or with 8 letters gives the mixture away.
        if (item->GetAttribute(L"gen", L"") != wxString::Format(L"%lld", generation) ||
            item->GetValue(L"").length() != size_t(generation % 13) * 8)
            return -1;
    }
    return generation;
}

// The child's loop: the next generation saved, then its number told through the pipe, until the
// parent kills it.
[[noreturn]] void SaveUntilKilled(const wxString& path, int pipe)
{
    // The order matters: the save is finished before its number goes into the pipe. A kill between
    // the two leaves the file one generation ahead of what the parent has heard. _exit is used
    // because the forked child must not run the test program's exit handlers or flush its copied
    // buffers.
    for (;;)
    {
        CQvxConfig config(path.wc_str(), false);
        if (!config.Open())
            _exit(2);
        config.IncCount();
        const long long generation = config.GetCount();
        WriteGeneration(config, generation);
        config.SetModified(true);
        if (!config.Close() || ::write(pipe, &generation, sizeof generation) != sizeof generation)
            _exit(3);
    }
}
} // namespace

// kill -9 at random points of a writer that saves again and again: the file always loads and holds
// either the last generation the writer finished or the one it was writing.
TEST_F(Config, KilledWhileSavingLeavesTheOldOrTheNewContent)
{
    {
        // Generation 0 gives the first round a whole file to start from: counter 0 and 200 items
        // without text.
        CQvxConfig first(Path().wc_str(), false);
        ASSERT_TRUE(first.Open());
        WriteGeneration(first, 0);
        ASSERT_TRUE(first.Close());
    }
    // The seed is shown with a failure so that the same pauses can be drawn again, although the
    // timing of the processes still varies.
    const unsigned seed = std::random_device()();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    // Counted from the writer's first finished save, the kill lands anywhere in its later saves.
    std::uniform_int_distribution<int> pause(0, 8000); // microseconds
    // 80 rounds take about two seconds; a slow machine (or the sanitizer build) stops earlier.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    int round = 0;
    for (; round < 80 && std::chrono::steady_clock::now() < end; ++round)
    {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // Each round goes on from the file the last one left, so this also checks that a killed
        // save does not hinder the next start.
        const long long before = ReadGeneration(Path());
        ASSERT_GE(before, 0);
        int pipe[2];
        ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::close(pipe[0]);
            SaveUntilKilled(Path(), pipe[1]);
        }
        ::close(pipe[1]);
        // The parent has closed its copy of the writing end by now. If it kept it, the pipe would
        // never report its end, and the reading loop after the kill would hang.
        long long finished = before;
        long long told = 0;
        // This read blocks until the child has finished a save, so the random pause starts from
        // there and not from the fork.
        if (::read(pipe[0], &told, sizeof told) == sizeof told)
            finished = told;
        ::usleep(useconds_t(pause(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child that gave up by itself would have ended with code 2 or 3 instead of by the
        // signal.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer failed on its own";

        // Numbers sent before the kill are still in the pipe. Reading until it ends finds the last
        // one, and the end comes because the dead child held the only other writing end.
        while (::read(pipe[0], &told, sizeof told) == sizeof told)
            finished = told;
        ::close(pipe[0]);
        const long long now = ReadGeneration(Path());
        // If the last number heard was 57, the file may hold 57, or 58 when the kill came after
        // the new content was in place but before its number was sent.
        EXPECT_TRUE(now == finished || now == finished + 1) << "finished " << finished << ", file " << now;
    }
    // The time limit may cut the rounds short, but fewer than 20 would say too little about random
    // kill points.
    EXPECT_GE(round, 20);
}
