// The script that frames a generated SELECT, with every option on and every option off.

#include "qvx/datasources/sqltemplates.h"
#include "qvx/shell/optionsgrid.h"
#include "qvx/shell/optionssql.h"
#include "velconn/vdsn.h"
#include "velkit/core/vmakros.h"
#include "velkit/core/vreport.h"

#include <gtest/gtest.h>

#include <wx/arrstr.h>

// Pins the text that ComposeSelectScript puts around a finished SELECT, and what its connection
// commands read back as. The first test takes one pair of option objects through three states in
// order, each block building on the flags the previous one left, and compares whole strings, so
// blank lines and trailing blanks count. The second cuts the script into lines and sends CONNECT
// and DISCONNECT through macro expansion and argument splitting, expecting the data source's name
// back unchanged. User name and time are passed in, which keeps the expected header fixed.
TEST(SelectScript, EveryOptionOnAndOff)
{
    const CVDSN dsn = USER_DSN(L"Lager");
    const CString statement = L"SELECT ID\n  FROM T";
    // Month, day, hour, minute and second have one digit each, so the header shows the zero
    // padding: 07.03.2026 09:05:04.
    const platform::LocalTime now{2026, 3, 7, 9, 5, 4, 0};
    COptionsSQL sql;
    COptionsGrid grid;
    sql.AddComments = sql.AddHeader = sql.AddConnectCmd = sql.AddDisconnectCmd = sql.AddGridViewCmd = 1;
    grid.AutoShow = 1;
    grid.MaxRows = 250;
    const CString dashes = CString(L'-', 53) + L"\n";
    EXPECT_EQ(
        ComposeSelectScript(dsn, statement, sql, grid, L"anna", now),
        dashes + L"-- QVX-SL Skript: \n--   <Kurze Beschreibung einfügen ...> \n" + dashes +
            L"-- Autor.....: anna \n-- Datum/Zeit: 07.03.2026 09:05:04 \n" + dashes +
            L"-- Hinweis: Die Code-Generierung kann in den Optionen\n--          konfiguriert werden.\n" +
            dashes + L"\n" +
            L"-- Steuerung der Ausführung\nBATCHMODE OFF;\n\n-- Verbindung direkt aufbauen\n" +
            dsn.GetAsQVXSLCmd(true) + L";\n\n" +
            L"-- Ausgabe anpassen\nGRIDVIEW ON;\nGRIDVIEW MAXROWS 250;\n\n" +
            L"-- Datenbank-Operation\nSELECT ID\n  FROM T;\n\n" + L"-- Verbindung wieder beenden\n" +
            dsn.GetAsQVXSLCmd(false) + L";\n\n");

    // Commands without comments; the grid option off.
    sql.AddComments = sql.AddHeader = 0;
    // AutoShow only chooses between ON and OFF; the GRIDVIEW lines, MAXROWS 250 included, stay as
    // long as AddGridViewCmd is set.
    grid.AutoShow = 0;
    EXPECT_EQ(ComposeSelectScript(dsn, statement, sql, grid, L"anna", now),
              L"BATCHMODE OFF;\n\n" + dsn.GetAsQVXSLCmd(true) +
                  L";\n\nGRIDVIEW OFF;\nGRIDVIEW MAXROWS 250;\n\n" + statement + L";\n\n" +
                  dsn.GetAsQVXSLCmd(false) + L";\n\n");

    // With these three off as well, BATCHMODE goes too and only the terminated statement is left.
    sql.AddConnectCmd = sql.AddDisconnectCmd = sql.AddGridViewCmd = 0;
    EXPECT_EQ(ComposeSelectScript(dsn, statement, sql, grid, L"anna", now), statement + L";\n\n");
}

// The runner expands the macros of every line: a "$(" in a data source's name or in a file data
// source's path reaches CONNECT and DISCONNECT as it is.
TEST(SelectScript, ConnectLinesNameTheDataSourceAsItIs)
{
    // The macro needs a value for a wrong expansion to show: "Lager$(T.X)" would come back as
    // "Lagerx".
    KT::MAKROS::DeclareMakro(L"T.X", L"x");
    COptionsSQL sql;
    COptionsGrid grid;
    sql.AddComments = sql.AddHeader = sql.AddGridViewCmd = 0;
    sql.AddConnectCmd = sql.AddDisconnectCmd = 1;
    for (const CVDSN& dsn :
         {CVDSN(L"/data/cfg$(T.X)/lager$!(T.X) \"neu\".dsn", CVDSN::DSN_FILE), USER_DSN(L"Lager$(T.X)")})
    {
        SCOPED_TRACE(dsn.GetDSN().utf8_string());
        const CString script = ComposeSelectScript(dsn, L"SELECT 1", sql, grid, L"anna", {});
        int commands = 0;
        // The L'\0' switches off wxSplit's escape character, which is a backslash by default.
        for (const wxString& line : wxSplit(script, L'\n', L'\0'))
        {
            // This also matches DISCONNECT, hence the two commands expected after the loop.
            if (!line.Contains(L"CONNECT"))
                continue;
            ++commands;
            CStringArray words;
            ASSERT_EQ(SplitArguments(KT::MAKROS::ExpandStatement(line.BeforeLast(L';')), words), 0);
            ASSERT_EQ(words.size(), 3u);
            EXPECT_EQ(words[2], dsn.GetDSN());
        }
        EXPECT_EQ(commands, 2);
    }
    KT::MAKROS::DeleteMakro(L"T.X");
}
