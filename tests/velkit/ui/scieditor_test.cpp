// The editor pieces on a bare editing window: lexer and styles, files, page layout.
#include "velkit/ui/scifile.h"
#include "velkit/ui/scilexers.h"
#include "velkit/ui/sciprint.h"
#include "velkit/ui/scistyles.h"

#include "scitesting.h"
#include "support/gui_app.h"

#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/stc/stc.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Permission bits of the file, with set-id and sticky bits; 0 when stat fails, which no expected
// mode here equals. It follows symbolic links.
mode_t Mode(const wxString& path)
{
    struct stat status;
    return ::stat(path.utf8_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

class SciEditorTest : public qvxtest::GuiTest
{
protected:
    // The base must set up first, because it provides the frame that becomes the editor's parent.
    void SetUp() override
    {
        GuiTest::SetUp();
        editor = new wxStyledTextCtrl(m_frame, 1808);
        folder = qvxtest::TestFolder();
    }

    wxStyledTextCtrl* editor = nullptr;
    wxString folder;
};
} // namespace

// The mapping runs one way: the program's own id and name, in either case, give the SQL lexer,
// while the component's own SQL id and name give the null lexer.
TEST(SciLexersTest, ProgramLexerResolvesToTheSqlLexer)
{
    EXPECT_EQ(SciLexers::FromId(SciLexers::SCLEX_QVXQL), wxSTC_LEX_SQL);
    EXPECT_EQ(SciLexers::FromName(L"qvxql"), wxSTC_LEX_SQL);
    EXPECT_EQ(SciLexers::FromName(L"QVXQL"), wxSTC_LEX_SQL);
    EXPECT_NE(wxSTC_LEX_SQL, SciLexers::SCLEX_QVXQL) << "the program's id is another lexer of the component";
    EXPECT_EQ(SciLexers::FromId(wxSTC_LEX_SQL), wxSTC_LEX_NULL);
    EXPECT_EQ(SciLexers::FromName(L"sql"), wxSTC_LEX_NULL);
}

// In 0x123456 the low byte 0x56 is red, 0x34 is green and the high byte 0x12 is blue, the reverse
// of the usual RRGGBB reading.
TEST(SciStylesTest, ColourRefHoldsRedInTheLowByte)
{
    EXPECT_EQ(platform::ColourFromRef(0x0000FF), wxColour(255, 0, 0));
    EXPECT_EQ(platform::ColourFromRef(0x008000), wxColour(0, 128, 0));
    EXPECT_EQ(platform::ColourFromRef(0xD20000), wxColour(0, 0, 0xD2));
    EXPECT_EQ(platform::ColourFromRef(0x123456), wxColour(0x56, 0x34, 0x12));
}

TEST_F(SciEditorTest, LexerKeywordsAndInitialStyles)
{
    SciStyles::SetUpLexer(*editor);
    SciStyles::ApplyInitialStyles(*editor);
    EXPECT_EQ(editor->GetLexer(), wxSTC_LEX_SQL);
    EXPECT_EQ(editor->GetLexerLanguage(), L"sql");

    // Keyword list 0 is what the lexer colours as keywords.
    editor->SetText(L"select x from t join u on 1 = 1 -- c\nfetch 'a'");
    // Styles are otherwise assigned only when text is shown, so the whole text (-1 means to its
    // end) is styled here before the positions are read. Positions count from 0: "from" starts at
    // 9, "join" at 16, the comment at 32, and "fetch" at 37 after the line break.
    editor->Colourise(0, -1);
    EXPECT_EQ(editor->GetStyleAt(0), wxSTC_SQL_WORD);
    EXPECT_EQ(editor->GetStyleAt(7), wxSTC_SQL_IDENTIFIER);
    EXPECT_EQ(editor->GetStyleAt(9), wxSTC_SQL_WORD);
    EXPECT_EQ(editor->GetStyleAt(18), wxSTC_SQL_WORD) << "join";
    EXPECT_EQ(editor->GetStyleAt(26), wxSTC_SQL_NUMBER);
    EXPECT_EQ(editor->GetStyleAt(34), wxSTC_SQL_COMMENTLINE);
    EXPECT_EQ(editor->GetStyleAt(38), wxSTC_SQL_IDENTIFIER) << "fetch is not in the list";
    EXPECT_EQ(editor->GetStyleAt(44), wxSTC_SQL_CHARACTER);

    for (const SciStyles::Style& style : SciStyles::InitialStyles())
    {
        SCOPED_TRACE(style.style);
        EXPECT_EQ(editor->StyleGetForeground(style.style), platform::ColourFromRef(style.fore));
        EXPECT_EQ(editor->StyleGetBackground(style.style), *wxWHITE);
    }
    EXPECT_EQ(SciStyles::InitialStyles().size(), 22u);
    EXPECT_FALSE(editor->StyleGetBold(5));
    EXPECT_FALSE(editor->StyleGetBold(16));
    EXPECT_TRUE(editor->StyleGetBold(20));
    EXPECT_EQ(editor->StyleGetForeground(4), wxColour(0x80, 0, 0)) << "numbers: 0x000080 is dark red";
    EXPECT_EQ(editor->StyleGetForeground(12), editor->StyleGetForeground(wxSTC_STYLE_DEFAULT));

    EXPECT_EQ(editor->GetMarginWidth(2), 16);
    EXPECT_TRUE(editor->GetMarginSensitive(2));
    EXPECT_EQ(editor->GetMarginType(2), wxSTC_MARGIN_SYMBOL);
    EXPECT_EQ(editor->GetMarginMask(2), wxSTC_MASK_FOLDERS);
    EXPECT_EQ(editor->GetProperty(L"fold"), L"0");
    // With a line break as separator, an entry of the completion list may itself contain spaces.
    EXPECT_EQ(editor->AutoCompGetSeparator(), '\n');
    EXPECT_EQ(editor->GetMouseDwellTime(), 1000);
}

TEST_F(SciEditorTest, FilesRoundTripByteForByte)
{
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const std::string euro = "\xE2\x82\xAC";
    // The lengths lie around two edges, 4095 and 4096 bytes. The three-byte euro sign fills
    // offsets 4094 to 4096 in one case and 4095 to 4097 in the other, so each edge falls inside a
    // character. The null byte case passes its length, since the string would otherwise end at the
    // null.
    const Case cases[] = {
        {"empty", ""},
        {"one slice", std::string(4095, 'a')},
        {"one block", std::string(4096, 'b')},
        {"one block and a byte", std::string(4097, 'c')},
        {"character across the slice edge", std::string(4094, 'd') + euro + "e"},
        {"character across the block edge", std::string(4095, 'f') + euro},
        {"byte-order mark", "\xEF\xBB\xBFselect 1;\r\nselect 2;\n"},
        {"invalid UTF-8", "a\xFF\xFE\x80\xC3 z\xC0\xAF"},
        {"null byte", std::string("x\0y", 3)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString source = folder + L"/source.qsl", target = folder + L"/target.qsl";
        qvxtest::WriteBytes(source, c.bytes);
        // Append adds to the text already there, so the previous case has to be cleared first. The
        // target is not removed between cases: a short text saved over a longer one must leave
        // nothing of the old end behind.
        editor->ClearAll();
        ASSERT_TRUE(SciFile::Append(*editor, source));
        EXPECT_EQ(editor->GetLength(), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(SciFile::Bytes(*editor), c.bytes);
        ASSERT_TRUE(SciFile::Save(*editor, target));
        EXPECT_EQ(qvxtest::ReadBytes(target), c.bytes);
    }
    EXPECT_FALSE(SciFile::Append(*editor, folder + L"/missing.qsl"));
}

TEST_F(SciEditorTest, SavingKeepsTheModeAndNeverReplacesAReadOnlyFile)
{
    const wxString path = folder + L"/script.qsl";
    editor->SetText(L"select 1");

    ASSERT_TRUE(SciFile::Save(*editor, path));
    EXPECT_EQ(
        Mode(path), 0666 &
                        ~[]
                        {
                            // The umask can be read only by setting it, so it is set to 0 and put
                            // back at once. A new file is expected to have 0666 without the masked
                            // bits, for example 0644 under a umask of 022.
                            const mode_t m = ::umask(0);
                            ::umask(m);
                            return m;
                        }());
    EXPECT_FALSE(SciFile::IsReadOnly(path));

    ::chmod(path.utf8_str(), 0640);
    editor->SetText(L"select 2");
    // The file exists now, so its own mode counts and the umask no longer does.
    ASSERT_TRUE(SciFile::Save(*editor, path));
    EXPECT_EQ(Mode(path), 0640u);
    EXPECT_EQ(qvxtest::ReadBytes(path), "select 2");

    ::chmod(path.utf8_str(), 0444);
    EXPECT_TRUE(SciFile::IsReadOnly(path)) << "judged from the mode, also for root";
    editor->SetText(L"select 3");
    // A refused save must leave both the old bytes and the mode as they were.
    EXPECT_FALSE(SciFile::Save(*editor, path));
    EXPECT_EQ(qvxtest::ReadBytes(path), "select 2");
    EXPECT_EQ(Mode(path), 0444u);
    EXPECT_FALSE(SciFile::IsReadOnly(folder + L"/missing.qsl"));

    const wxString link = folder + L"/link.qsl";
    ::chmod(path.utf8_str(), 0644);
    // The link's target is relative, so it resolves in the folder of the link, not in the working
    // directory.
    ASSERT_EQ(::symlink("script.qsl", link.utf8_str()), 0);
    editor->SetText(L"select 4");
    ASSERT_TRUE(SciFile::Save(*editor, link));
    EXPECT_EQ(qvxtest::ReadBytes(path), "select 4") << "the linked file is saved";
    struct stat status;
    // lstat looks at the link itself; stat would follow it and report the regular file even if the
    // link had been kept.
    ASSERT_EQ(::lstat(link.utf8_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode)) << "the link stays";
    ::unlink(link.utf8_str());

    wxArrayString leftovers;
    // The link is already removed, so script.qsl is the one file that may be left. The search
    // includes hidden files, so a temporary file with a leading dot would be counted too.
    wxDir::GetAllFiles(folder, &leftovers);
    EXPECT_EQ(leftovers.size(), 1u) << "no temporary file stays behind";
}

TEST_F(SciEditorTest, PagesFollowTheLinesThatFit)
{
    SciStyles::SetUpLexer(*editor);
    SciStyles::ApplyInitialStyles(*editor);
    wxString text;
    for (int line = 0; line < 200; ++line)
        text << L"select " << line << L" from t;\n";
    editor->SetText(text);

    wxBitmap page(600, 800);
    wxMemoryDC dc(page);
    dc.SetFont(*wxNORMAL_FONT);
    // Lays out the whole text page by page and returns the number of lines on each page. The text
    // rectangle is made anew for every page because the header and footer calls shrink it.
    // FormatPage returns the position where the next page starts; if that does not advance, the
    // loop stops instead of running for ever.
    const auto countPages = [&](bool header, bool footer, const SciPrint::Margins& margins)
    {
        std::vector<int> lines;
        for (int start = 0; start < editor->GetLength();)
        {
            wxRect textRect = SciPrint::TextRect(wxRect(page.GetSize()), margins);
            if (header)
                SciPrint::DrawHeader(dc, textRect, L"Kopf", true);
            if (footer)
                SciPrint::DrawFooter(dc, textRect, L"Seite 1", true);
            const int next = SciPrint::FormatPage(*editor, dc, true, textRect, wxRect(page.GetSize()), start,
                                                  editor->GetLength());
            if (next <= start)
                break;
            lines.push_back(editor->LineFromPosition(next) - editor->LineFromPosition(start));
            start = next;
        }
        return lines;
    };
    wxRect band(0, 100, 600, 500);
    const int height = dc.GetCharHeight();
    // Each call takes two text heights off the band. With a height of 15, the header moves the top
    // from 100 to 130 and cuts the height from 500 to 470; the footer then cuts it to 440 and
    // leaves the top alone.
    SciPrint::DrawHeader(dc, band, L"Kopf", false);
    EXPECT_EQ(band, wxRect(0, 100 + 2 * height, 600, 500 - 2 * height)) << "the bottom stays";
    SciPrint::DrawFooter(dc, band, L"Seite 1", false);
    EXPECT_EQ(band, wxRect(0, 100 + 2 * height, 600, 500 - 4 * height)) << "the top stays";

    const std::vector<int> plain = countPages(false, false, {});
    // At least two pages are needed so that the first one is full and its line count is the
    // capacity of a page.
    ASSERT_GE(plain.size(), 2u);
    const int perPage = plain.front();
    // Rounds up, so a partly filled last page counts: 60 lines to a page give (200 + 59) / 60 = 4
    // pages.
    EXPECT_EQ(plain.size(), static_cast<std::size_t>((200 + perPage - 1) / perPage));

    // Header and footer each take two text heights, the margins their pixels: the lines that fit
    // shrink in proportion (the line height lies between 799 / (perPage + 1) and 799 / perPage).
    const int available = 799 - 200 - 4 * dc.GetCharHeight();
    const std::vector<int> framed = countPages(true, true, {0, 100, 0, 100});
    EXPECT_GT(framed.size(), plain.size());
    // The bounds allow for the unknown fraction of a line at the page's end. With 50 lines on a
    // plain page and a text height of 15, 539 pixels remain, which gives 539 * 50 / 799 = 33 as
    // the least and 539 * 51 / 799 = 34 as the most.
    EXPECT_GE(framed.front(), available * perPage / 799);
    EXPECT_LE(framed.front(), available * (perPage + 1) / 799);
}
