/*
 * Reads snippets from configuration files, merges them by name and writes them back as one
 * section. Load and Save convert between the XML elements and the snippet array, while Import and
 * Reload build on both. These two work on a temporary manager, save it, and swap its array into
 * the live one as the last step, so a failure before that leaves the live snippets alone. Pointers
 * handed out by GetSnippets end with that swap. GetSnippetManager gives the rest of the program
 * its shared instance.
 */
#include "sqlsnippetmanager.h"

#include "configsection.h"
#include "qvx/shell/reporting.h"
#include "qvx/shell/textfunctions.h"
#include "velkit/core/qvxconfig.h"

#include <sys/stat.h>

namespace
{
constexpr const wchar_t* SECTION = L"snippets";
constexpr const wchar_t* SNIPPET_ELEMENT = L"sqlsnippet";
constexpr const wchar_t* SQL_ELEMENT = L"sql";
// Larger files are refused before they are read: a snippet list is never that long.
constexpr off_t MAX_IMPORT_SIZE = 16 * 1024 * 1024;

void AppendSqlElement(Domkit::CXmlNode& snippet, const wchar_t* dbms, const CString& sql)
{
    const auto element = snippet.NewChild(SQL_ELEMENT);
    // The default text is written without the attribute; Load reads a missing attribute as an
    // empty DBMS and stores the text as the default again.
    if (dbms)
        element->SetAttribute(L"dbms", dbms);
    element->SetValue(sql);
}

// Not owned: whoever sets it must clear it before the manager is destroyed.
CSqlSnippetManager* g_pSnippetManager = nullptr;

CString ReadFailure(const CString& path)
{
    return wxString::Format(L"Die Konfigurationsdatei '%s' konnte nicht eingelesen werden.", path);
}
} // namespace

CString CSqlSnippetManager::GetConfigPath()
{
    return CQvxConfig().GetPath();
}

int CSqlSnippetManager::Load(const wchar_t* path)
{
    CQvxConfig config(path, true);
    if (!config.Open())
        return 0;
    const auto snippets = config.GetChildren(SECTION);
    for (int index = 0; index < snippets->GetCount(); ++index)
    {
        const auto element = snippets->GetItem(index);
        if (element->GetName() != SNIPPET_ELEMENT)
            continue;
        const CString name = element->GetAttribute(L"name", L"");
        int found = FindByName(name);
        // Elements with the same name share one snippet, within a file and across files. If one
        // file gives "Kopf" a default text and the next a variant, a single "Kopf" ends up with
        // both. Elements without a name meet under the empty name.
        if (found < 0)
        {
            m_Snippets.push_back(std::make_unique<CSqlSnippet>(name.wc_str(), nullptr));
            found = GetCount() - 1;
        }
        const auto texts = element->GetChildren();
        for (int text = 0; text < texts->GetCount(); ++text)
        {
            const auto sql = texts->GetItem(text);
            if (sql->GetName() != SQL_ELEMENT)
                continue;
            const CString dbms = sql->GetAttribute(L"dbms", L"");
            // For a repeated DBMS the later text wins; an empty one is refused by SetSQL and
            // changes nothing.
            m_Snippets[size_t(found)]->SetSQL(sql->GetValue().wc_str(), dbms.wc_str());
        }
    }
    return config.Close() ? 1 : 0;
}

int CSqlSnippetManager::Save()
{
    return RewriteConfigSection(SECTION,
                                [this](Domkit::CXmlNode& section)
                                {
                                    for (const auto& snippet : m_Snippets)
                                    {
                                        const auto element = section.NewChild(SNIPPET_ELEMENT);
                                        element->SetAttribute(L"name", snippet->GetName());
                                        if (!snippet->GetDefaultSQL().empty())
                                            AppendSqlElement(*element, nullptr, snippet->GetDefaultSQL());
                                        for (const auto& [dbms, sql] : snippet->GetVariants())
                                            AppendSqlElement(*element, dbms.wc_str(), sql);
                                    }
                                })
               ? 1
               : 0;
}

int CSqlSnippetManager::GetSnippets(std::vector<CSqlSnippet*>& snippets, const wchar_t* dbms) const
{
    for (const auto& snippet : m_Snippets)
    {
        // GetSQL falls back to the default text, so a snippet with just a default passes for any
        // DBMS, while one with only a variant for "A" passes for "A" but not for "B" or an empty
        // name.
        if (!dbms || !snippet->GetSQL(dbms).empty())
            snippets.push_back(snippet.get());
    }
    return 1;
}

int CSqlSnippetManager::FindByName(const wxString& name) const
{
    for (size_t index = 0; index < m_Snippets.size(); ++index)
    {
        if (m_Snippets[index]->GetName() == name)
            return int(index);
    }
    return -1;
}

CString CSqlSnippetManager::CheckImportFile(const wxString& path)
{
    // Checked before anything reads the file: a FIFO or device would block the read.
    struct stat info
    {
    };
    if (::stat(path.utf8_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return L"keine reguläre Datei";
    // A file of exactly 16 MiB (16777216 bytes) still passes.
    if (info.st_size > MAX_IMPORT_SIZE)
        return L"größer als 16 MiB";
    if (!Domkit::CXml().Open(path))
        return L"kein wohlgeformtes XML";
    // A trial load into a throwaway manager turns away well-formed XML that holds no snippet
    // elements.
    CSqlSnippetManager incoming;
    if (!incoming.Load(path.wc_str()) || incoming.GetCount() == 0)
        return L"keine SQL-Snippets";
    return CString();
}

bool CSqlSnippetManager::Import(const wxString& path, CString& error)
{
    if (const CString cause = CheckImportFile(path); !cause.empty())
    {
        error = wxString::Format(L"Die Datei '%s' konnte nicht importiert werden: %s.", path, cause);
        return false;
    }
    // The file's current section, not the start-up copy: hand edits made since must survive.
    CSqlSnippetManager merged;
    struct stat info
    {
    };
    const bool configExists = ::stat(GetConfigPath().utf8_str(), &info) == 0;
    // A configuration file that does not exist is no error; the merge then starts from an empty
    // list.
    const bool read = configExists ? merged.Load() : true;
    // The imported file is loaded second, so its text replaces the current one for the same name
    // and DBMS, and new names go to the end.
    if (!read || !merged.Load(path.wc_str()))
    {
        // The flag read tells which of the two files failed, so the message names the right one.
        error = ReadFailure(read ? CString(path) : GetConfigPath());
        return false;
    }
    return SaveAndTakeOver(merged, error);
}

bool CSqlSnippetManager::Reload(CString& error)
{
    CSqlSnippetManager fresh;
    if (!fresh.Load())
    {
        error = ReadFailure(GetConfigPath());
        return false;
    }
    return SaveAndTakeOver(fresh, error);
}

bool CSqlSnippetManager::SaveAndTakeOver(CSqlSnippetManager& source, CString& error)
{
    // Saving comes first, so that memory never holds snippets the file lacks. After the swap the
    // source owns the old snippets and destroys them with itself.
    if (!source.Save())
    {
        error =
            wxString::Format(L"Die SQL-Snippets konnten nicht in '%s' gespeichert werden.", GetConfigPath());
        return false;
    }
    m_Snippets.swap(source.m_Snippets);
    return true;
}

CSqlSnippetManager& GetSnippetManager()
{
    // Starts empty; nothing here loads the file into it.
    static CSqlSnippetManager runManager;
    return g_pSnippetManager ? *g_pSnippetManager : runManager;
}

void SetSnippetManager(CSqlSnippetManager* manager)
{
    g_pSnippetManager = manager;
}

void LoadSnippetsAtStart(CSqlSnippetManager& manager)
{
    // A failed load does not stop the start; the count reported is whatever the manager then
    // holds.
    manager.Load();
    ReportInfo(FormatCountMessage(manager.GetCount(), L"SQL-Snippet", L"SQL-Snippets", L"gefunden"));
}
