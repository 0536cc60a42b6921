// Input: the bytes of a file the person imports snippets from. The import must never crash, and
// the snippets the manager already holds survive with every text they had, unless the file names
// them, in which case texts may only be added or replaced.

#include "qvx/query/stored/sqlsnippetmanager.h"
#include "velkit/core/vmakros.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
// k1 carries an Oracle variant beside its default text and k2 only a default, so the checks below
// meet both shapes.
const std::string KNOWN_SNIPPETS =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<qvx.config><snippets>"
    "<sqlsnippet name=\"k1\"><sql>K1</sql><sql dbms=\"Oracle\">O1</sql></sqlsnippet>"
    "<sqlsnippet name=\"k2\"><sql>K2</sql></sqlsnippet>"
    "</snippets></qvx.config>\n";

std::filesystem::path Folder()
{
    // The static runs its initialiser once per process: the folder and the macro are in place
    // before the first manager loads, and later inputs reuse them.
    static const std::filesystem::path folder = []
    {
        const auto path =
            std::filesystem::temp_directory_path() / ("qvx-fuzz-snippets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        KT::MAKROS::DeclareMakro(L".ConfigDir", wxString::FromUTF8(path.string()));
        return path;
    }();
    return folder;
}

void Write(const std::filesystem::path& file, const char* data, std::size_t size)
{
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // anything reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(data, std::streamsize(size));
}

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path imported = Folder() / "import.config";
    // Written anew for each input, so a run starts from the same two snippets whatever the last
    // one left there.
    Write(Folder() / "qvx.config", KNOWN_SNIPPETS.data(), KNOWN_SNIPPETS.size());
    Write(imported, reinterpret_cast<const char*>(data), size);

    CSqlSnippetManager manager;
    Check(manager.Load() == 1 && manager.GetCount() == 2);
    // Never imported into, this manager keeps the old texts for comparison.
    CSqlSnippetManager known;
    known.Load();
    // Loads the input on its own only to learn which names it holds; the result is ignored because
    // the input may be malformed.
    CSqlSnippetManager named;
    named.Load(wxString::FromUTF8(imported.string()).wc_str());

    CString error;
    const bool done = manager.Import(wxString::FromUTF8(imported.string()), error);
    Check(done == error.empty());
    std::vector<CSqlSnippet*> before;
    known.GetSnippets(before, nullptr);
    for (const CSqlSnippet* old : before)
    {
        // The index is used as a position in the list GetSnippets fills, so both must follow one
        // order.
        const int index = manager.FindByName(old->GetName());
        Check(index >= 0);
        std::vector<CSqlSnippet*> after;
        manager.GetSnippets(after, nullptr);
        const CSqlSnippet* now = after[std::size_t(index)];
        // A failed import may change nothing, even in a snippet the file names. After a successful
        // one that names only k1, K1 may differ but K2 must not.
        const bool mayChange = done && named.FindByName(old->GetName()) >= 0;
        Check(!now->GetDefaultSQL().empty());
        Check(mayChange || now->GetDefaultSQL() == old->GetDefaultSQL());
        for (const auto& [dbms, sql] : old->GetVariants())
        {
            const auto variant = now->GetVariants().find(dbms);
            // Required even where changes are allowed: O1 may get another text, but its Oracle
            // entry may not vanish.
            Check(variant != now->GetVariants().end());
            Check(mayChange || variant->second == sql);
        }
    }
    return 0;
}
