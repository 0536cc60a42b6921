/*
 * Holds the interface texts in German and English and tells listeners when the language is set.
 * The application object is itself the CVLanguageHost: Running finds it, listeners register there
 * on construction and leave on destruction, and Trans looks texts up in its CVLanguage.
 */
#include "vlanguage.h"

#include <wx/app.h>

#include <algorithm>
#include <vector>

namespace
{
// A key does not tell the caller which language it gets, so texts with %s or %d need the same
// placeholders in the same order in both, as in "Es wurden %d %s gefunden." and "%d %s found."
struct UiText
{
    const wchar_t* key;
    const wchar_t* de;
    const wchar_t* en;
};

// One row per key, so both languages always have the same keys.
const UiText UI_TEXTS[] = {
    {L"IDS_COUNT_NOTIFICATION_0", L"Es wurden keine %s gefunden.", L"No %s found."},
    {L"IDS_COUNT_NOTIFICATION_1", L"Es wurde ein %s gefunden.", L"One %s found."},
    {L"IDS_COUNT_NOTIFICATION_N", L"Es wurden %d %s gefunden.", L"%d %s found."},
    {L"IDS_SQL_SNIPPET", L"SQL-Snippet", L"SQL-Snippet"},
    {L"IDS_SQL_SNIPPETS", L"SQL-Snippets", L"SQL-Snippets"},
    {L"IDS_USER_DSN", L"Benutzer-DSN", L"User-DSN"},
    {L"IDS_SYSTEM_DSN", L"System-DSN", L"System-DSN"},
    {L"IDS_FILE_DSN", L"Datei-DSN", L"File-DSN"},
    {L"IDS_ODBC_DRIVER", L"ODBC-Treiber", L"ODBC-Driver"},
    {L"IDS_ODBC_DRIVERS", L"ODBC-Treiber", L"ODBC-Drivers"},
    {L"IDM_FILE", L"&Datei", L"&File"},
    {L"IDM_EDIT", L"&Bearbeiten", L"&Edit"},
    {L"IDM_VIEW", L"&Ansicht", L"&View"},
    {L"IDM_ODBC", L"&ODBC", L"&ODBC"},
    {L"IDM_EXTRAS", L"E&xtras", L"E&xtras"},
    {L"IDM_WINDOWS", L"&Fenster", L"&Windows"},
    {L"IDM_HELP", L"&Hilfe", L"&Help"},
    {L"IDD_FIND", L"Suchen in %s", L"Search in %s"},
    {L"IDC_FIND", L"Suchen:", L"Search:"},
    {L"IDC_CHECK_WHOLEWORD", L"Nur ganzes Wort suchen", L"Whole word"},
    {L"IDC_CHECK_CASESENSITIVE", L"Groß-/Kleinschreibung beachten", L"Case sensitive"},
    {L"IDC_CHECK_DIRECTION", L"Suchrichtung nach oben", L"Search backwards"},
    {L"IDC_GENERAL", L"Allgemeine Eigenschaften", L"General properties"},
    {L"IDC_DESCRIPTION", L"Beschreibung", L"Description"},
    {L"IDC_NAME", L"Name", L"Name"},
    {L"IDC_PROPERTIES", L"Eigenschaften", L"Properties"},
    {L"IDC_USED_DSN", L"Verwendete Datenquellen", L"Used Data Sources"},
    {L"IDC_CONNECTION", L"Verbindung", L"Connection"},
    {L"IDC_DSN", L"DSN", L"DSN"},
    {L"IDC_DSN_TYPE", L"Typ", L"Type"},
    {L"IDC_DSN_STATUS", L"Status", L"Status"},
    {L"IDC_DSN_CONNECTED", L"verbunden", L"connected"},
    {L"IDC_DSN_NOT_CONNECTED", L"nicht verbunden", L"not connected"},
    {L"IDC_DSN_SCHEMA", L"Schema", L"Schema"},
    {L"IDC_DSN_CATALOG", L"Katalog", L"Catalog"},
    {L"IDC_TABLE", L"Tabelle", L"Table"},
    {L"IDC_COLUMN", L"Spalte", L"Column"},
    {L"IDC_DATATYPE", L"Datentyp", L"Data type"},
    {L"IDD_LOGIN", L"Anmeldung", L"Connect to data source"},
    {L"IDC_LOGIN_DSN", L"Datenquelle (DSN):", L"Data Source (DSN):"},
    {L"IDC_LOGIN_UID", L"Benutzer (UID):", L"User (UID):"},
    {L"IDC_LOGIN_PWD", L"Passwort (PWD):", L"Password (PWD):"},
    {L"IDC_CHECK_REMEMBER_PWD", L"Passwort merken", L"Remember Password"},
    {L"IDC_CHECK_USECURSORLIB", L"Cursor-Bibliothek verwenden", L"Use Cursor-Library"},
    {L"IDC_OPTIONS", L"Optionen", L"Options"},
    {L"IDOK", L"OK", L"OK"},
    {L"IDCANCEL", L"Abbrechen", L"Cancel"},
    {L"IDD_MAKRO", L"Makro-Variablen", L"Makros"},
    {L"IDC_UPDATE", L"Aktualisieren", L"Refresh"},
    {L"IDC_MAKRO", L"Makro", L"Makro"},
    {L"IDC_VALUE", L"Wert", L"Value"},
    {L"ID_FILE_NEW", L"Erstellt ein neues Dokument.\nNeu", L"Creates a new document.\nNew"},
};
} // namespace

// True only when texts were loaded. The code is compared exactly with the stored one but matched
// to DE and EN without case, so "de" after "DE" loads the same texts again and gives true.
bool CVLanguage::SetLanguage(const wxString& code)
{
    if (code == m_strLanguage)
        return false;
    // Stored before it is checked: an unknown code such as "FR" gives false and leaves the earlier
    // texts in place, and a later "DE" counts as a change.
    m_strLanguage = code;
    const bool german = platform::EqualsNoCase(code, L"DE");
    if (!german && !platform::EqualsNoCase(code, L"EN"))
        return false;
    // Every row overwrites its key, so no table text of the other language remains and the map
    // needs no clearing.
    for (const UiText& text : UI_TEXTS)
        m_Texts[text.key] = german ? text.de : text.en;
    return true;
}

CString CVLanguage::Translate(const wxString& key) const
{
    const auto found = m_Texts.find(key);
    return found == m_Texts.end() ? CString(key) : found->second;
}

CString CVLanguage::Translate(unsigned commandId) const
{
    // The one command whose text comes from the table; other ids go to m_commandTexts, and without
    // that function the result is empty.
    if (commandId == ID_FILE_NEW)
        return Translate(L"ID_FILE_NEW");
    return m_commandTexts ? m_commandTexts(commandId) : CString();
}

// A listener constructed while no host is running does not register itself later.
CVLanguageListener::CVLanguageListener()
{
    if (CVLanguageHost* host = CVLanguageHost::Running())
        host->Register(this);
}

// A copy is not registered: only the constructed original hears of changes.
CVLanguageListener::CVLanguageListener(const CVLanguageListener&) {}

// Runs for copies too; Unregister normally finds no entry for them and does nothing.
CVLanguageListener::~CVLanguageListener()
{
    if (CVLanguageHost* host = CVLanguageHost::Running())
        host->Unregister(this);
}

// The default does nothing; the host's walk ignores the result.
int CVLanguageListener::OnSetLanguage(const wxString&)
{
    return 1;
}

int CVLanguageHost::OnSetLanguage(const wxString& code)
{
    // Comes before the walk, so a listener that calls Trans while it is told already gets the new
    // texts. The listeners are told even when nothing changed.
    const bool changed = m_Language.SetLanguage(code);
    // A listener may register or unregister others (a window closing its children) while it is
    // told: walk the listeners as they were, and skip those that have left meanwhile. A left one
    // is known by its entry, not looked up: a new listener may have the address of a gone one.
    const std::vector<CVLanguageListener*> listeners(m_Listeners.begin(), m_Listeners.end());
    ++m_nWalks;
    for (CVLanguageListener* listener : listeners)
    {
        // Compares addresses only, so a destroyed listener is not touched. With A, B and C
        // registered and A destroying B when told, Unregister notes B and the walk goes on with C.
        if (std::find(m_LeftDuringWalk.begin(), m_LeftDuringWalk.end(), listener) == m_LeftDuringWalk.end())
            listener->OnSetLanguage(code);
    }
    // A listener may start another walk by calling OnSetLanguage again. Only the outermost walk
    // clears the list, because its copy may still hold listeners that left during an inner one.
    if (--m_nWalks == 0)
        m_LeftDuringWalk.clear();
    return changed ? 1 : 0;
}

void CVLanguageHost::Register(CVLanguageListener* listener)
{
    m_Listeners.push_back(listener);
}

void CVLanguageHost::Unregister(CVLanguageListener* listener)
{
    const auto found = std::find(m_Listeners.begin(), m_Listeners.end(), listener);
    if (found == m_Listeners.end())
        return;
    m_Listeners.erase(found);
    // Outside a walk no copy of the list can still hold the pointer, so nothing needs to be noted.
    if (m_nWalks > 0)
        m_LeftDuringWalk.push_back(listener);
}

// Null when there is no application object or when it is not a CVLanguageHost, so callers must
// check the result.
CVLanguageHost* CVLanguageHost::Running()
{
    return dynamic_cast<CVLanguageHost*>(wxAppConsole::GetInstance());
}

namespace KT::Lang
{
// Without a host the key itself is the text, just as for a key that Translate does not know.
CString Trans(const wxString& key)
{
    const CVLanguageHost* host = CVLanguageHost::Running();
    return host ? host->GetLanguage().Translate(key) : CString(key);
}

CString Trans(unsigned commandId)
{
    const CVLanguageHost* host = CVLanguageHost::Running();
    return host ? host->GetLanguage().Translate(commandId) : CString();
}
} // namespace KT::Lang
