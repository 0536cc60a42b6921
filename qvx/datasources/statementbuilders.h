#pragma once
// The statement templates for a table of a connected data source: the column picker first (as the
// schema browser option "ShowSelectColDlg" says), then the text in the fixed layout of
// sqltemplates.h for the table whose columns were chosen (the person may choose another table in
// the picker). UI thread only.

#include "sqltemplates.h"

class CVDSN;

// True with the text in out. False, out unchanged, when the data source has no open database, the
// picker was cancelled (unless the person switched it off in there), the option holds a value other
// than 0 or 1, or (INSERT, UPDATE) no column was chosen.
bool BuildSelectStatement(const CVDSN& dsn, const QualifiedName& table, CString& out);
bool BuildInsertStatement(const CVDSN& dsn, const QualifiedName& table, CString& out);
bool BuildUpdateStatement(const CVDSN& dsn, const QualifiedName& table, CString& out);
// No picker: false only without an open database.
bool BuildDeleteStatement(const CVDSN& dsn, const QualifiedName& table, CString& out);
