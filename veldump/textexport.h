#pragma once
// The text export observer: one per query window. While the export is switched on it writes each
// result set the window's reader reads into a delimited text file (textexportfile.h gives the
// file's form), and it carries out the script statement
//   TEXTEXPORT ON|OFF | FILENAME name | SEPARATOR text | ROWNUMBERS ON|OFF | COLNAMES ON|OFF
// whose settings last until the next pass, which starts again from the settings page.
//
// UI thread only, inside the reader's calls. Made by CTextExportPlugin::CreateObserver; it hands
// itself back to its plug-in and deletes itself in Delete, its only way to go.

#include "textexportfile.h"
#include "textexportpp.h"

#include "velkit/core/vrecordsetobserver.h"

#include <memory>

class CVPlugin;

class CTextExport : public CVRecordsetObserver
{
public:
    // Starts from the defaults of the plug-in's object when it has one; plugin (may be null)
    // outlives the observer.
    explicit CTextExport(CVPlugin* plugin);

    CVPropertyPage* GetPropertyPage(CVRecordsetReader*) const override;
    void GetKeywords(CVStringArray& keywords) const override;
    // The plug-in's activation; 0 without plug-in.
    int IsActive() const override;
    // Hands the observer back to its plug-in and deletes it: 1; 0 (nothing deleted) without plug-in.
    int Delete() override;

    int OnRSRInit(CVRecordsetReader* reader) override;
    RSRCmdResult OnRSRCmd(CVRecordsetReader* reader, platform::OdbcConnection* database,
                          const wchar_t* line) override;
    int OnRSRBegin(CVRecordsetReader* reader, platform::OdbcConnection* database) override;
    int OnRSREnd(CVRecordsetReader* reader, int result) override;
    int OnRSRColumnCount(CVRecordsetReader* reader, int count) override;
    int OnRSRNewCol(CVRecordsetReader* reader, int index, const platform::OdbcFieldInfo& info) override;
    int OnRSRNewRow(CVRecordsetReader* reader, int row, const wchar_t* rowText) override;
    int OnRSREndRow(CVRecordsetReader* reader, int row) override;
    int OnRSRNewCellData(CVRecordsetReader* reader, int column, int row, const wchar_t* text) override;
    int OnRSRMessage(CVRecordsetReader* reader, const CVReport& report) override;

    // The working values from the page: called at the start of every pass.
    void SetDefaults();

protected:
    ~CTextExport() override;

private:
    bool IsWriting() const { return m_nWorkingActive && !m_nError; }
    void SetSeparator(const wxString& separator);
    // "[name] title: reason." as an error; the rest of the result set is skipped.
    void WriteFailed(CVRecordsetReader* reader, const wxString& reason);
    void WriteLine(CVRecordsetReader* reader);

    std::unique_ptr<CTextExportPP> m_pPage;
    int m_nWorkingActive = 0;
    // The page's file name is expanded when a result set opens the file; one that TEXTEXPORT
    // FILENAME gave comes from a line the runner has expanded already and is used as it is.
    CString m_strWorkingFileName;
    bool m_bWorkingFileNameExpanded = false;
    CTextExportFile m_file;
    int m_nError = 0;
    // Kept as standard strings: they are handed to the file for every cell without a copy.
    std::wstring m_strWorkingSeparator;
    std::wstring m_strWorkingLineEnd;
    int m_nColumns = 0;
    int m_nWorkingRowNumbers = 0;
    int m_nWorkingColNames = 0;
    std::wstring m_strQuoteTriggers;
    // The file's absolute path while it is written.
    CString m_strFilePath;
    CVPlugin* m_pPlugin;
};
