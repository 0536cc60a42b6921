#pragma once
// A model of one simple SELECT statement: SELECT fields FROM tables [WHERE filter] [ORDER BY items].
// Parsing splits the text into its parts; changing a part rebuilds the text where noted.
//
// Double-quoted strings are set aside before parsing and stand in the parts as placeholders
// "[#n#]", so their contents are never taken for keywords or delimiters; the statement text keeps
// them, and Build writes them back.

#include "platform/text.h"

#include <map>

class CSQL
{
public:
    enum ESQLParserMode
    {
        SQL_START = 0,
        SQL_AFTER_SELECT = 1,
        SQL_IN_FIELDS = 2,
        SQL_AFTER_FROM = 3,
        SQL_IN_TABLES = 4,
        SQL_AFTER_WHERE = 5,
        SQL_IN_FILTER = 6,
        SQL_AFTER_ORDER_BY = 7,
        SQL_IN_ORDER_BY = 8,
        SQL_FINISHED = 11,
        SQL_ERROR = -1,
    };

    CSQL() = default;
    // Parses at once when parse is set.
    explicit CSQL(const wxString& text, bool parse = true);
    virtual ~CSQL() = default;
    CSQL(const CSQL&) = default;
    CSQL& operator=(const CSQL&) = default;

    const CString& GetSQL() const { return m_strSQL; }
    // Stores the text and parses it; Parse's result.
    bool SetSQL(const wxString& text);

    // True only when the whole text is a statement of the form above. A failed parse leaves the
    // parts as far as they got.
    virtual bool Parse();
    // Writes the text from the parts: needs exactly one table and at least one field or "*".
    // False, with the text unchanged, otherwise.
    virtual bool Build();

    size_t GetFieldCount() const { return m_Fields.size(); }
    // Throws std::out_of_range for an index outside the list.
    CString GetFieldAt(size_t index) const;
    // Appends the fields to out, without string placeholders unless withStrings; out's size.
    size_t GetFields(CStringArray& out, bool withStrings) const;
    // Index of the first field equal to name without regard to case, or -1.
    int FindField(const wxString& name) const;
    // Adds the field and builds unless it is there already (then false).
    bool AppendField(const wxString& name);
    // Removes and builds; false for an index outside the list.
    bool RemoveField(size_t index);
    // Replaces the fields and builds; Build's result.
    bool SetFields(const CStringArray& fields);
    // Whether the field list held "*".
    bool SelectAllFields() const { return m_bSelectAll; }

    // Sets the first table (adding it when there is none) and builds.
    bool SetTable(const wxString& name);
    // Empty outside the list.
    CString GetTable(size_t index) const;
    // The condition without the keyword; builds.
    bool SetWhere(const wxString& filter);
    const CString& GetWhere() const { return m_strWhere; }

    // Adds "name direction" ("ASC" for a null direction) and builds.
    bool AddOrderBy(const wxString& name, const wchar_t* direction = nullptr);
    // Gives the item of name the direction; false when there is no such item or it has that
    // direction already (without regard to case). Does not build.
    bool SetOrderBy(const wxString& name, const wxString& direction);
    // Index of the item whose name equals name without regard to case, or -1; direction gets the
    // item's direction as written, or "ASC" when it has none.
    int FindOrderBy(const wxString& name, CString& direction) const;
    // All items joined by ",".
    CString GetOrderBy() const;
    bool GetOrderBy(size_t index, CString& name, CString& direction) const;
    size_t GetOrderByCount() const { return m_OrderBy.size(); }
    // Does not build.
    void ClearOrderBy() { m_OrderBy.clear(); }

private:
    struct Scanner;

    bool ExtractStrings(CString& text);
    bool ParseTokens(Scanner& scanner);
    bool ParseFields(Scanner& scanner);
    bool ParseTables(Scanner& scanner);
    bool ParseFilter(Scanner& scanner);
    bool ParseOrderBy(Scanner& scanner);
    // "ORDER" must be followed by "BY"; moves to the sort list.
    bool ParseOrderByStart(Scanner& scanner);
    bool IsString(const wxString& text) const { return m_Strings.count(text) != 0; }
    CString RestoreStrings(const wxString& text) const;

    CString m_strSQL;
    CStringArray m_Fields;
    std::map<CString, CString> m_Strings; // placeholder -> the string with its double quotes
    CStringArray m_Tables;
    CString m_strWhere;
    CStringArray m_OrderBy; // "name" or "name direction"
    bool m_bSelectAll = false;
};
