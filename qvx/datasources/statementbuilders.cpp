/*
 * Leads from a table of a data source to a finished statement text. Build holds the common path
 * for SELECT, INSERT and UPDATE: find the open database, let ChooseColumns settle table, columns
 * and alias, then call the composer passed in. DELETE needs no columns and goes straight from the
 * database to its composer.
 */
#include "statementbuilders.h"

#include "sqltemplates.h"
#include "vconnections.h"
#include "vdatabase.h"

#include "platform/windowids.h"
#include "qvx/query/stored/selectcolumnsdlg.h"
#include "qvx/shell/appservices.h"
#include "qvx/shell/optionsmanager.h"

#include <wx/app.h>

namespace
{
CVDatabase* OpenDatabase(const CVDSN& dsn)
{
    CVConnections* connections = AppServices::GetConnections();
    CVDatabase* database = connections ? connections->FindDatabase(dsn) : nullptr;
    // Null stands for both cases, a data source without a connection entry and one whose database
    // is closed.
    return database && database->IsOpen() ? database : nullptr;
}

// The picker's table, columns and alias: the person may choose another table in there. False when
// the builder stops here.
bool ChooseColumns(const CVDSN& dsn, QualifiedName& table, TemplateColumns& chosen)
{
    // Created even when it will not be shown, because table, columns and alias are read from it
    // either way.
    CSelectColumnsDlg dialog(dsn, table, wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    // A reference on purpose: the picker can change the option while it is open, and the test
    // after DoModal must see the new value. If it was 1 and the person sets it to 0 and cancels,
    // the builder goes on.
    const int& show = AppServices::GetOptions().SchemaBrowser.ShowSelectColDlg;
    if (show == 1)
    {
        // Switched off in the picker, a cancel still takes its list.
        if (dialog.DoModal() != platform::IDOK && show != 0)
            return false;
    }
    else if (show != 0)
        return false;
    // Reached after OK, after a cancel with the option now 0, or without showing the dialog when
    // it was 0 from the start.
    table = dialog.GetColumnsTable();
    chosen.names = dialog.m_Columns;
    chosen.alias = dialog.m_strAlias;
    return true;
}

// The shared steps of SELECT, INSERT and UPDATE; an empty text stops the builder.
template <typename Compose> bool Build(const CVDSN& dsn, QualifiedName table, CString& out, Compose compose)
{
    CVDatabase* database = OpenDatabase(dsn);
    TemplateColumns chosen;
    // The database is tested first, so no picker appears for a closed data source. ChooseColumns
    // may replace table, which is a copy, so the caller's table stays as it was.
    if (!database || !ChooseColumns(dsn, table, chosen))
        return false;
    const CString text = compose(*database, table, chosen);
    if (text.empty())
        return false;
    out = text;
    return true;
}
} // namespace

bool BuildSelectStatement(const CVDSN& dsn, const QualifiedName& table, CString& out)
{
    return Build(dsn, table, out, ComposeSelectStatement);
}

bool BuildInsertStatement(const CVDSN& dsn, const QualifiedName& table, CString& out)
{
    // The lambda adapts the signature: Build passes the whole choice, the composer takes only the
    // names, and the alias is dropped.
    return Build(dsn, table, out,
                 [](CVDatabase& database, const QualifiedName& chosenTable, const TemplateColumns& chosen)
                 { return ComposeInsertStatement(database, chosenTable, chosen.names); });
}

bool BuildUpdateStatement(const CVDSN& dsn, const QualifiedName& table, CString& out)
{
    return Build(dsn, table, out,
                 [](CVDatabase& database, const QualifiedName& chosenTable, const TemplateColumns& chosen)
                 { return ComposeUpdateStatement(database, chosenTable, chosen.names); });
}

bool BuildDeleteStatement(const CVDSN& dsn, const QualifiedName& table, CString& out)
{
    const CVDatabase* database = OpenDatabase(dsn);
    if (!database)
        return false;
    out = ComposeDeleteStatement(*database, table);
    return true;
}
