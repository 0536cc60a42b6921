#pragma once
// What the eight catalog row classes share beyond CVODBCObject: each describes its bound result
// columns once, in a table of fields, and that table drives binding, copying and the property grid.

#include "vodbcobject.h"

#include <functional>
#include <string_view>
#include <variant>

namespace catalog
{
// One bound result column of a row class: its number, the member it is bound to and, when it is
// shown in the property grid, its group, label and description.
template <typename Row> struct Field
{
    using Member = std::variant<CString Row::*, SQLSMALLINT Row::*, SQLINTEGER Row::*>;
    SQLUSMALLINT column;
    Member member;
    const wchar_t* group = nullptr; // null: not shown; "IDC_GENERAL" is translated
    const wchar_t* label = nullptr;
    const wchar_t* description = L"";
};

// Starts a group of that title unless the last group started has it ("IDC_GENERAL" is
// translated); the items added next belong to it.
void Group(CVPropertyGroups& groups, const wchar_t* title);
void AddText(CVPropertyGroups& groups, const wchar_t* label, const CString& value,
             const wchar_t* description);
void AddNumber(CVPropertyGroups& groups, const wchar_t* label, long value, const wchar_t* description);

// Hash of texts and numbers, combined in order.
class KeyHash
{
public:
    KeyHash& operator<<(const CString& text)
    {
        return Mix(std::hash<std::wstring_view>()(std::wstring_view(text.wc_str(), text.length())));
    }
    KeyHash& operator<<(long number) { return Mix(std::hash<long>()(number)); }
    KeyHash& operator<<(std::size_t hash) { return Mix(hash); }
    operator std::size_t() const { return m_value; }

private:
    KeyHash& Mix(std::size_t part)
    {
        m_value ^= part + 0x9e3779b97f4a7c15ULL + (m_value << 6) + (m_value >> 2);
        return *this;
    }
    std::size_t m_value = 0;
};
} // namespace catalog

// The part of a row class that its field table gives: Open binds every field in column order,
// CopyFrom copies them, FillPropertyGrid shows those with a group. Row provides
// `static const std::vector<catalog::Field<Row>>& Fields()` in ascending column order and
// `static constexpr bool ShowsBaseGroup`.
template <typename Row> class CVCatalogRow : public CVODBCObject
{
public:
    using CVODBCObject::CVODBCObject;

    bool Open() override
    {
        if (!CVODBCObject::Open())
            return false;
        const auto& fields = Row::Fields();
        PrepareCells(fields.back().column);
        for (const catalog::Field<Row>& field : fields)
        {
            const SQLRETURN rc = std::visit(
                [&](auto member) { return Bind(field.column, self().*member, Cell(field.column)); },
                field.member);
            if (!Check(rc))
                return false;
        }
        return true;
    }

    // The owner, the base texts and every bound field.
    void CopyFrom(const Row& source)
    {
        CVODBCObject::CopyFrom(source);
        for (const catalog::Field<Row>& field : Row::Fields())
            std::visit([&](auto member) { self().*member = source.*member; }, field.member);
    }

    void FillPropertyGrid(CVPropertyGroups& groups) const override
    {
        if (Row::ShowsBaseGroup)
            CVODBCObject::FillPropertyGrid(groups);
        for (const catalog::Field<Row>& field : Row::Fields())
        {
            if (!field.group)
                continue;
            catalog::Group(groups, field.group);
            std::visit(
                [&](auto member)
                {
                    const auto& value = self().*member;
                    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, CString>)
                        catalog::AddText(groups, field.label, value, field.description);
                    else
                        catalog::AddNumber(groups, field.label, long(value), field.description);
                },
                field.member);
        }
    }

private:
    Row& self() { return static_cast<Row&>(*this); }
    const Row& self() const { return static_cast<const Row&>(*this); }
    SQLRETURN Bind(SQLUSMALLINT column, CString& field, SQLLEN* cell)
    {
        return BindString(column, field, cell);
    }
    SQLRETURN Bind(SQLUSMALLINT column, SQLSMALLINT& field, SQLLEN* cell)
    {
        return BindShort(column, &field, cell);
    }
    SQLRETURN Bind(SQLUSMALLINT column, SQLINTEGER& field, SQLLEN* cell)
    {
        return BindLong(column, &field, cell);
    }
};
