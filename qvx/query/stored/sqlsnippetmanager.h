#pragma once
// The SQL snippets of the section "snippets" of the configuration file, which the person edits by
// hand. The application holds one manager for the whole run (GetSnippetManager), filled at start;
// only an import or a reload changes it afterwards, and both rewrite the section. UI thread only.

#include "sqlsnippet.h"

#include <memory>
#include <vector>

class CSqlSnippetManager
{
public:
    virtual ~CSqlSnippetManager() = default;

    // Merges the snippets of the file (null: the program's configuration file) by name: a known
    // name gets the file's texts added or replaced, a new one is appended. Only "sqlsnippet" and
    // "sql" elements (names with case) and non-empty texts count. 0, with nothing changed, when the
    // file cannot be opened; else 1.
    virtual int Load(const wchar_t* path = nullptr);
    // Rewrites the section of the program's configuration file in array order. 0 when the file
    // cannot be opened or saved.
    virtual int Save();

    // Appends every snippet for a null DBMS, otherwise those with a text for it (an empty DBMS: those
    // with a default text), in array order. Always 1. The snippets stay owned here.
    int GetSnippets(std::vector<CSqlSnippet*>& snippets, const wchar_t* dbms) const;
    // The index of the first snippet of that name (with case), or -1.
    int FindByName(const wxString& name) const;
    void RemoveAll() { m_Snippets.clear(); }
    int GetCount() const { return int(m_Snippets.size()); }

    // Merges the file's snippets into the configuration file's current ones, saves them and only
    // then takes them over. On failure manager and file stay as they were and error holds the
    // text for the person.
    bool Import(const wxString& path, CString& error);
    // Reads the configuration file anew and rewrites its section in the program's layout; the
    // manager takes the result over only when both succeeded, else error holds the text.
    bool Reload(CString& error);

    // The configuration file Load and Save use by default.
    static CString GetConfigPath();

private:
    // Why the file cannot be imported; empty when it can.
    static CString CheckImportFile(const wxString& path);
    // Saves the source's snippets and takes them over; on failure error holds the text.
    bool SaveAndTakeOver(CSqlSnippetManager& source, CString& error);

    std::vector<std::unique_ptr<CSqlSnippet>> m_Snippets;
};

// The application's one manager: the one set with SetSnippetManager (the application object sets
// its own at start and clears it at exit), else one kept for the whole run. UI thread only.
CSqlSnippetManager& GetSnippetManager();
void SetSnippetManager(CSqlSnippetManager* manager);
// The start-up read of the default file into the manager, with the count reported to the log.
void LoadSnippetsAtStart(CSqlSnippetManager& manager);
