/*
 * Exports the rows of a recordset to a text file while a reader walks through them. SetDefaults
 * copies the property page's settings into working values; script statements change these copies
 * and not the page, and the next OnRSRInit resets them. OnRSRBegin opens the file, the column, row
 * and cell callbacks assemble one line at a time in m_file, and OnRSREnd closes it. A failed open
 * or write is remembered in m_nError, which the later data callbacks return to the reader. The
 * column count must arrive before the columns, because it decides where the header line ends.
 */
#include "textexport.h"

#include "textexportplugin.h"

#include "velkit/core/vmakros.h"
#include "velkit/core/vplugin.h"
#include "velkit/core/vrecordsetreader.h"

#include <wx/filename.h>

namespace
{
constexpr const wchar_t* NAME = L"Text Export";
constexpr const wchar_t* STATEMENT = L"TEXTEXPORT";

bool Is(const wxString& word, const wchar_t* keyword)
{
    return platform::EqualsNoCase(word, keyword);
}

// 1 for ON, 0 for OFF, -1 for anything else.
int Switch(const wxString& word)
{
    if (Is(word, L"ON"))
        return 1;
    return Is(word, L"OFF") ? 0 : -1;
}
} // namespace

CTextExport::CTextExport(CVPlugin* plugin) : m_pPage(std::make_unique<CTextExportPP>()), m_pPlugin(plugin)
{
    SetName(NAME);
    // Without a plug-in, or with a plug-in object of another class, the page keeps the values it
    // was constructed with.
    if (const auto* object = plugin ? dynamic_cast<CTextExportPlugin*>(plugin->GetPluginObject()) : nullptr)
        m_pPage->m_values = object->GetDefaults().m_values;
    // Must follow the assignment above, since it copies the page's values into the working ones.
    SetDefaults();
}

CTextExport::~CTextExport() = default;

CVPropertyPage* CTextExport::GetPropertyPage(CVRecordsetReader*) const
{
    // The page stays owned by this object, so the pointer is valid only as long as the observer
    // lives.
    return m_pPage.get();
}

void CTextExport::GetKeywords(CVStringArray& keywords) const
{
    for (const wchar_t* word : {STATEMENT, L"FILENAME", L"SEPARATOR", L"COLNAMES", L"ROWNUMBERS"})
        keywords.Add(word);
}

int CTextExport::IsActive() const
{
    return m_pPlugin ? m_pPlugin->IsActive() : 0;
}

int CTextExport::Delete()
{
    if (!m_pPlugin)
        return 0;
    // The plug-in is told while the object is still whole. The object then destroys itself, so it
    // must have been created with new, and nothing may touch a member afterwards.
    m_pPlugin->DeleteObserver(this);
    delete this;
    return 1;
}

void CTextExport::SetDefaults()
{
    const CTextExportSettings& page = m_pPage->m_values;
    m_strWorkingFileName = page.m_strFileName;
    // A name from the page may still contain macros, which OnRSRBegin expands when this flag is
    // false.
    m_bWorkingFileNameExpanded = false;
    m_strWorkingLineEnd = page.m_strLineEnd.ToStdWstring();
    // The page's own separator text counts only in the "other" mode; every other mode writes a
    // tab.
    SetSeparator(page.m_nSeparatorMode == CTextExportSettings::SEPARATOR_OTHER ? page.m_strSeparator
                                                                               : wxString(L"\t"));
    m_nWorkingRowNumbers = page.m_nRowNumbers;
    m_nWorkingActive = page.m_nActive;
    m_nWorkingColNames = page.m_nColNames;
    m_nError = 0;
}

void CTextExport::SetSeparator(const wxString& separator)
{
    m_strWorkingSeparator = separator.ToStdWstring();
    // These characters are passed to AppendValue with each header and cell. They depend on the
    // separator, so it must be changed through this method: with ";" the set is ";", line feed,
    // tab and space.
    m_strQuoteTriggers = m_strWorkingSeparator + L"\n\t ";
}

int CTextExport::OnRSRInit(CVRecordsetReader* reader)
{
    const int result = CVRecordsetObserver::OnRSRInit(reader);
    // Discards what statements changed for an earlier read, so each read starts from the page's
    // settings.
    SetDefaults();
    return result;
}

RSRCmdResult CTextExport::OnRSRCmd(CVRecordsetReader* reader, platform::OdbcConnection*, const wchar_t* line)
{
    // The line itself is tested only for being present; the words examined below are the reader's
    // tokens.
    if (!reader || !line || !*line)
        return RSRCMD_NOT_MINE;
    const CStringArray& tokens = reader->GetTokens();
    if (tokens.empty() || !Is(tokens[0], STATEMENT))
        return RSRCMD_NOT_MINE;

    auto fail = [&](const wxString& text)
    {
        Error(reader, text.wc_str(), 1);
        return RSRCMD_ERROR;
    };
    // The short form, such as "TEXTEXPORT OFF", switches the export without altering the page's
    // setting.
    if (tokens.size() == 2)
    {
        const int on = Switch(tokens[1]);
        if (on < 0)
            return fail(FormatString(L"[%s]: '%s' Unbekannter Parameter für Anweisung '%s'.", GetName(),
                                     tokens[1], tokens[0]));
        m_nWorkingActive = on;
        return RSRCMD_DONE;
    }
    if (tokens.size() != 3)
        return fail(
            FormatString(L"[%s]: Unzulässige Parameterliste für Anweisung '%s'.", GetName(), tokens[0]));

    const CString& key = tokens[1];
    const CString& value = tokens[2];
    if (Is(key, L"FILENAME"))
    {
        m_strWorkingFileName = value;
        // A name from a statement is used exactly as given; without this flag OnRSRBegin would run
        // it through macro expansion.
        m_bWorkingFileNameExpanded = true;
        return RSRCMD_DONE;
    }
    if (Is(key, L"SEPARATOR"))
    {
        // A script writes the tab as the two characters \t; any other value is taken literally and
        // may be longer than one character.
        SetSeparator(value == L"\\t" ? wxString(L"\t") : wxString(value));
        return RSRCMD_DONE;
    }
    if (Is(key, L"ROWNUMBERS") || Is(key, L"COLNAMES"))
    {
        const int on = Switch(value);
        // Checked before the assignment, so an unknown word leaves both settings alone. Stored as
        // it is, -1 would count as switched on.
        if (on < 0)
            return fail(FormatString(L"[%s]: '%s' Unbekannter Parameter für Anweisung '%s %s'.", GetName(),
                                     value, tokens[0], key));
        (Is(key, L"ROWNUMBERS") ? m_nWorkingRowNumbers : m_nWorkingColNames) = on;
        return RSRCMD_DONE;
    }
    return fail(FormatString(L"[%s]: '%s %s' Unbekannter Parameter für Anweisung '%s'.", GetName(), key,
                             value, tokens[0]));
}

int CTextExport::OnRSRBegin(CVRecordsetReader* reader, platform::OdbcConnection*)
{
    m_nError = 0;
    if (!m_nWorkingActive)
        return 0;
    Info(reader, FormatString(L"[%s]: Plugin aktiv.", GetName()).wc_str(), 1);
    // Drops any partial line left over from an earlier read.
    m_file.Clear();
    const CString name =
        m_bWorkingFileNameExpanded ? m_strWorkingFileName : KT::MAKROS::Makro(m_strWorkingFileName, L"");
    wxString reason;
    if (!m_file.Open(name, reason))
    {
        m_nError = 1;
        Error(reader,
              FormatString(L"[%s]: Datei '%s' kann nicht zum Export verwendet werden: %s.", GetName(), name,
                           reason)
                  .wc_str(),
              1);
        return m_nError;
    }
    wxFileName path(name);
    // Made absolute now, so the closing messages name the right file even if the working directory
    // changes during the read.
    path.MakeAbsolute();
    m_strFilePath = path.GetFullPath();
    Info(reader, FormatString(L"[%s]: Datei '%s' zum Schreiben geöffnet.", GetName(), name).wc_str(), 1);
    return m_nError;
}

int CTextExport::OnRSREnd(CVRecordsetReader* reader, int result)
{
    if (!m_nWorkingActive)
        return m_nError;
    wxString reason;
    // Asked before Close, because afterwards it could no longer be told whether there was a file
    // to report on.
    const bool wasOpen = m_file.IsOpen();
    // A failure on closing is reported only when none came before it, so the first cause is not
    // followed by a second message.
    if (!m_file.Close(reason) && !m_nError)
        WriteFailed(reader, reason);
    if (!wasOpen || m_nError)
        return m_nError;
    // A read that failed part-way leaves a file that looks whole; the reader has reported why.
    if (result)
        Info(reader, FormatString(L"[%s]: Datei '%s' wurde gespeichert.", GetName(), m_strFilePath).wc_str(),
             1);
    else
        Warn(reader,
             FormatString(L"[%s]: Datei '%s' ist unvollständig, das Lesen der Daten ist fehlgeschlagen.",
                          GetName(), m_strFilePath)
                 .wc_str(),
             1);
    return m_nError;
}

int CTextExport::OnRSRColumnCount(CVRecordsetReader*, int count)
{
    m_nColumns = count;
    return 1;
}

int CTextExport::OnRSRNewCol(CVRecordsetReader* reader, int index, const platform::OdbcFieldInfo& info)
{
    if (!IsWriting() || !m_nWorkingColNames)
        return m_nError;
    // Holds for the first column only, while the line is still empty. With row numbers, separator
    // ";" and columns A and B the line grows from "No." to "No.;A" to "No.;A;B"; without them the
    // first column gets no separator and the result is "A;B".
    if (m_nWorkingRowNumbers && m_file.IsLineEmpty())
        m_file.AppendText(L"No.");
    if (!m_file.IsLineEmpty() || index > 0)
        m_file.AppendText(m_strWorkingSeparator);
    m_file.AppendValue(info.name.ToStdWstring(), m_strQuoteTriggers);
    // The header has no end-of-row callback, so the last column writes it: with two columns that
    // is index 1, as 1 + 1 equals the count.
    if (index + 1 == m_nColumns && !m_file.IsLineEmpty())
        WriteLine(reader);
    return m_nError;
}

int CTextExport::OnRSRNewRow(CVRecordsetReader*, int, const wchar_t* rowText)
{
    if (!IsWriting())
        return m_nError;
    // Also removes the header text gathered before the first row.
    m_file.Clear();
    if (m_nWorkingRowNumbers && rowText)
        m_file.AppendText(rowText);
    return m_nError;
}

int CTextExport::OnRSRNewCellData(CVRecordsetReader*, int column, int, const wchar_t* text)
{
    if (!IsWriting())
        return m_nError;
    // The column test covers a line that is still empty after the first cell: a null cell followed
    // by "x" gives ";x", keeping "x" in the second column. Column 0 gets a separator only behind a
    // row number.
    if (!m_file.IsLineEmpty() || (column > 0 && column < m_nColumns))
        m_file.AppendText(m_strWorkingSeparator);
    // A null text adds nothing, but its separator has already been written, so the column count of
    // the row holds.
    if (text)
        m_file.AppendValue(text, m_strQuoteTriggers);
    return m_nError;
}

int CTextExport::OnRSREndRow(CVRecordsetReader* reader, int)
{
    if (IsWriting())
        WriteLine(reader);
    return m_nError;
}

int CTextExport::OnRSRMessage(CVRecordsetReader*, const CVReport&)
{
    return m_nError;
}

void CTextExport::WriteLine(CVRecordsetReader* reader)
{
    wxString reason;
    if (!m_file.WriteLine(m_strWorkingLineEnd, reason))
        WriteFailed(reader, reason);
}

void CTextExport::WriteFailed(CVRecordsetReader* reader, const wxString& reason)
{
    // Set before reporting, so the callback that ran into the failure already returns it.
    m_nError = 1;
    const CString title = reader ? reader->GetTitle() : CString();
    Error(reader, FormatString(L"[%s] %s: %s.", GetName(), title, reason).wc_str(), 1);
}
