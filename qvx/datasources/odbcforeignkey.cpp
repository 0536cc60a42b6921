/*
 * Finds foreign keys through the ODBC driver, either those that refer to a given table or those
 * between two given tables, and describes each returned row. ForeignKeys() stores both table names
 * in the members that Fields() also maps to result columns, so request and row overwrite each
 * other. The referenced table sits in the base class's members and the referring one in the
 * m_strFK members, and the comparison, hash and macro functions work on both sides.
 */
#include "odbcforeignkey.h"

wxIMPLEMENT_DYNAMIC_CLASS(CODBCForeignKey, CVODBCObject);

// Entries 1 to 3 take the referenced table's catalog, schema and name, and 5 to 7 the same three
// for the referring table; swapping them would reverse the direction of the key.
const std::vector<catalog::Field<CODBCForeignKey>>& CODBCForeignKey::Fields()
{
    constexpr const wchar_t* group = L"ODBC 1.0";
    static const std::vector<catalog::Field<CODBCForeignKey>> fields = {
        {1, &CODBCForeignKey::m_strCatalog},
        {2, &CODBCForeignKey::m_strSchema},
        {3, &CODBCForeignKey::m_strName},
        {4, &CODBCForeignKey::m_strPKColumnName, group, L"PKColumnName",
         L"Primary key column name. The driver returns an empty string for a column that does not have a "
         L"name."},
        {5, &CODBCForeignKey::m_strFKTableCat, group, L"FKTableCat",
         L"Catalog name of the foreign key table; NULL if not applicable to the data source, an empty "
         L"string for tables without a catalog."},
        {6, &CODBCForeignKey::m_strFKTableSchem, group, L"FKTableSchem",
         L"Schema name of the foreign key table; NULL if not applicable to the data source, an empty "
         L"string for tables without a schema."},
        {7, &CODBCForeignKey::m_strFKTableName, group, L"FKTableName", L"Foreign key table name."},
        {8, &CODBCForeignKey::m_strFKColumnName, group, L"FKColumnName",
         L"Foreign key column name. The driver returns an empty string for a column that does not have a "
         L"name."},
        {9, &CODBCForeignKey::m_nKeySeq, group, L"KeySeq",
         L"Column sequence number in key (starting with 1)."},
        {10, &CODBCForeignKey::m_nUpdateRule, group, L"UpdateRule", FOREIGN_KEY_RULES_ADDRESS},
        {11, &CODBCForeignKey::m_nDeleteRule, group, L"DeleteRule", FOREIGN_KEY_RULES_ADDRESS},
        {12, &CODBCForeignKey::m_strFKName, group, L"FKName",
         L"Foreign key name. NULL if not applicable to the data source."},
        {13, &CODBCForeignKey::m_strPKName, group, L"PKName",
         L"Primary key name. NULL if not applicable to the data source."},
        {14, &CODBCForeignKey::m_nDeferrability, group, L"Deferrability",
         L"SQL_INITIALLY_DEFERRED, SQL_INITIALLY_IMMEDIATE, SQL_NOT_DEFERRABLE."},
    };
    return fields;
}

bool CODBCForeignKey::ForeignKeys(const QualifiedName& primaryKeyTable, const wchar_t* foreignKeyTable)
{
    m_strName = primaryKeyTable.name;
    // A null pointer becomes an empty name, which the test below takes as "no foreign-key table
    // given".
    m_strFKTableName = foreignKeyTable ? foreignKeyTable : L"";
    std::vector<std::vector<SQLWCHAR>> args;
    // Both pointers may be passed twice in the call, while args can still gain buffers for the
    // table names. That is sound because growing the outer vector moves the inner ones without
    // relocating their storage.
    SQLWCHAR* catalog = Argument(primaryKeyTable.catalog, args);
    SQLWCHAR* schema = Argument(primaryKeyTable.schema, args);
    // Without a foreign-key table its side names no schema: a referring table may sit in any.
    const bool foreignSide = !m_strFKTableName.empty();
    // With a foreign-key table given, it is looked up in the primary-key table's own catalog and
    // schema. For "customers" in schema "sales" and foreign table "orders", only "orders" in
    // "sales" is asked for.
    return Check(SQLForeignKeysW(GetStatement(), catalog, SQL_NTS, schema, SQL_NTS, Argument(m_strName, args),
                                 SQL_NTS, foreignSide ? catalog : nullptr, SQL_NTS,
                                 foreignSide ? schema : nullptr, SQL_NTS, Argument(m_strFKTableName, args),
                                 SQL_NTS));
}

bool CODBCForeignKey::IsEqual(const CVODBCObject& other) const
{
    const auto* key = dynamic_cast<const CODBCForeignKey*>(&other);
    // A key over two columns gives two rows with the same key name, and the column names on both
    // sides tell them apart. The sequence number, the rules and the deferrability do not count.
    return key && CVODBCObject::IsEqual(other) && m_strPKColumnName == key->m_strPKColumnName &&
           m_strFKTableCat == key->m_strFKTableCat && m_strFKTableSchem == key->m_strFKTableSchem &&
           m_strFKTableName == key->m_strFKTableName && m_strFKColumnName == key->m_strFKColumnName &&
           m_strFKName == key->m_strFKName && m_strPKName == key->m_strPKName;
}

std::size_t CODBCForeignKey::HashKey() const
{
    // Covers exactly the members IsEqual() compares, so that equal rows land in the same hash
    // bucket.
    return catalog::KeyHash() << CVODBCObject::HashKey() << m_strPKColumnName << m_strFKTableCat
                              << m_strFKTableSchem << m_strFKTableName << m_strFKColumnName << m_strFKName
                              << m_strPKName;
}

CString CODBCForeignKey::GetApiDescription() const
{
    return CString::Format(L"ODBCAPI=SQLForeignKeys;TableName=%s", m_strFKTableName);
}

CString CODBCForeignKey::GetMacroValue(const wchar_t* name) const
{
    // A non-empty answer from the base class wins over the two key names below.
    CString value = CVODBCObject::GetMacroValue(name);
    if (!value.empty())
        return value;
    const std::wstring_view macro(name);
    if (macro == L"$(.PrimaryKeyName)")
        return m_strPKName;
    if (macro == L"$(.ForeignKeyName)")
        return m_strFKName;
    // The value is empty here. A caller cannot tell an unknown macro from a key without a name,
    // since both give an empty string.
    return value;
}
