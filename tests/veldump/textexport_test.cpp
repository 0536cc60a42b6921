// The TEXTEXPORT statement, the pass that starts again from the page, and the plug-in's unload
// rule, through the real kernel and veldump.so.

#include "exporttesting.h"

#include "velkit/core/vpluginobject.h"

#include <gtest/gtest.h>

using namespace exporttest;

namespace
{
// One row of the table: the line handed to the reader, the answer expected from Cmd, and the
// error. A null error means that the line must raise no error report, whether it was carried out
// or left to others.
struct Statement
{
    const wchar_t* line;
    RSRCmdResult result;
    const wchar_t* error; // the error report's text; null for none
};
} // namespace

TEST(TextExportStatement, EveryFormAnswersAsItShould)
{
    // Keywords match in any case, but the error texts quote the words as they were typed, hence
    // 'textexport colnames' in small letters in one row. TEXTEXPORTS shows that the whole word has
    // to match, not just its beginning. An unknown option is quoted with everything behind it
    // ('COLOR rot'), while a bad value after a known option is quoted alone.
    const std::vector<Statement> table = {
        {L"TEXTEXPORT ON", RSRCMD_DONE, nullptr},
        {L"textexport off", RSRCMD_DONE, nullptr},
        {L"TEXTEXPORT FILENAME \"/tmp/a b.csv\"", RSRCMD_DONE, nullptr},
        {L"TEXTEXPORT SEPARATOR ,", RSRCMD_DONE, nullptr},
        {L"TEXTEXPORT rownumbers on", RSRCMD_DONE, nullptr},
        {L"TEXTEXPORT COLNAMES OFF", RSRCMD_DONE, nullptr},
        {L"TEXTEXPORTS ON", RSRCMD_NOT_MINE, nullptr},
        {L"SELECT 1", RSRCMD_NOT_MINE, nullptr},
        {L"TEXTEXPORT", RSRCMD_ERROR,
         L"[Text Export]: Unzulässige Parameterliste für Anweisung 'TEXTEXPORT'."},
        {L"TEXTEXPORT FILENAME a b", RSRCMD_ERROR,
         L"[Text Export]: Unzulässige Parameterliste für Anweisung 'TEXTEXPORT'."},
        {L"TEXTEXPORT JA", RSRCMD_ERROR,
         L"[Text Export]: 'JA' Unbekannter Parameter für Anweisung 'TEXTEXPORT'."},
        {L"TEXTEXPORT ROWNUMBERS ja", RSRCMD_ERROR,
         L"[Text Export]: 'ja' Unbekannter Parameter für Anweisung 'TEXTEXPORT ROWNUMBERS'."},
        {L"textexport colnames 1", RSRCMD_ERROR,
         L"[Text Export]: '1' Unbekannter Parameter für Anweisung 'textexport colnames'."},
        {L"TEXTEXPORT COLOR rot", RSRCMD_ERROR,
         L"[Text Export]: 'COLOR rot' Unbekannter Parameter für Anweisung 'TEXTEXPORT'."},
    };
    CVPluginKernel kernel;
    ExportWindow window(kernel);
    window.reader.RSRInit();
    for (const Statement& statement : table)
    {
        SCOPED_TRACE(wxString(statement.line).utf8_string());
        // All rows share one window, so the reports of the row before have to go first, or they
        // would be counted for this one.
        window.target.reports.clear();
        EXPECT_EQ(window.reader.Cmd(nullptr, statement.line, 0), statement.result);
        const std::vector<wxString> errors = window.ReportTexts(REPORT_ERROR);
        if (statement.error)
        {
            // Comparing whole lists also proves that the error is reported exactly once.
            EXPECT_EQ(errors, std::vector<wxString>{statement.error});
            EXPECT_EQ(readertest::ErrorMakros::Value(L".ErrorText"), statement.error);
        }
        else
            EXPECT_TRUE(errors.empty());
    }

    CVStringArray keywords;
    window.observer->GetKeywords(keywords);
    // The order counts here too: the statement's own name comes first, then its options.
    EXPECT_EQ(std::vector<wxString>(keywords.begin(), keywords.end()),
              (std::vector<wxString>{L"TEXTEXPORT", L"FILENAME", L"SEPARATOR", L"COLNAMES", L"ROWNUMBERS"}));
}

// TEXTEXPORT ON lasts for its pass: the next one starts from the page, where the export is off.
TEST(TextExportStatement, TheNextPassStartsFromThePage)
{
    CVPluginKernel kernel;
    ExportWindow window(kernel);
    platform::OdbcEnvironment environment;
    platform::OdbcConnection connection(environment);
    connection.Connect(qvxtest::SqliteConnectionText());
    const std::filesystem::path file = qvxtest::GetSandbox().home / "pass.csv";

    // The first pass switches the export on and names the file, so the query's result has to end
    // up in it.
    EXPECT_EQ(window.Pass(&connection, {L"TEXTEXPORT ON", L"TEXTEXPORT FILENAME " + file.string()},
                          L"SELECT 1 AS a"),
              1);
    ASSERT_TRUE(std::filesystem::exists(file));
    // With the file gone and the reports emptied, whatever is found after the second pass can come
    // from that pass alone.
    std::filesystem::remove(file);
    window.target.reports.clear();
    // Naming a file does not switch the export on. The query still runs and the pass returns 1 as
    // before, but nothing is written and nothing is reported.
    EXPECT_EQ(window.Pass(&connection, {L"TEXTEXPORT FILENAME " + file.string()}, L"SELECT 1 AS a"), 1);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(window.target.reports.empty());
}

// The observer takes part only while its plug-in is active; the plug-in stays while any of its
// observers lives.
TEST(TextExportPlugin, ActivationAndTheUnloadRuleThroughTheKernel)
{
    CVPluginKernel kernel;
    {
        // Both windows live in this inner block, so their observers are gone before the last
        // unload below. The second one is there to keep the plug-in loaded after the first has
        // closed.
        ExportWindow first(kernel);
        ExportWindow second(kernel);
        CVPlugin* plugin = Veldump(kernel);
        ASSERT_NE(plugin, nullptr);
        EXPECT_EQ(plugin->GetPluginObject()->GetName(), L"Text Export");
        EXPECT_EQ(first.observer->GetName(), L"Text Export");
        EXPECT_NE(plugin->GetModuleVersion(), L"");

        kernel.ActivatePlugin(VELDUMP.wc_str(), 0);
        EXPECT_EQ(first.observer->IsActive(), 0);
        // An inactive observer disowns its own statement instead of reporting an error.
        EXPECT_EQ(first.reader.Cmd(nullptr, L"TEXTEXPORT ON", 0), RSRCMD_NOT_MINE);
        kernel.ActivatePlugin(VELDUMP.wc_str(), 1);
        // The same observer answers again after reactivation, so no new window is needed.
        EXPECT_EQ(first.reader.Cmd(nullptr, L"TEXTEXPORT ON", 0), RSRCMD_DONE);

        EXPECT_EQ(plugin->GetPluginObject()->CanBeRemoved(), 0);
        // A refused unload returns 0 and leaves the plug-in usable, in agreement with
        // CanBeRemoved.
        EXPECT_EQ(kernel.UnloadPlugin(VELDUMP.wc_str()), 0);
        first.Close();
        EXPECT_EQ(kernel.UnloadPlugin(VELDUMP.wc_str()), 0) << "one window still holds an observer";
    }
    // The block's end has destroyed the second window and with it the last observer, so the unload
    // goes through and the kernel's list is empty.
    EXPECT_EQ(kernel.UnloadPlugin(VELDUMP.wc_str()), 1);
    CStringArray list;
    EXPECT_EQ(kernel.GetPluginList(list), 0);
}
