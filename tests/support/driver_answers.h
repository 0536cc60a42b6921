#pragma once
// A driver that lacks some functions: SQLGetFunctions says "not supported" for the ids given (or
// "supported" for every id when asked to) and answers as the real driver for the rest. No driver at
// hand lacks a catalog function, so tests play one. Installs itself for its lifetime.

#include "velconn/odbcfunctions.h"

#include <sqlext.h>

#include <set>

namespace qvxtest
{
class DriverFunctionAnswers : public VELM::ODBC::Functions::FunctionAnswers
{
public:
    enum Mode
    {
        Lacking,       // the ids given are not supported
        SupportsEvery, // every single function is supported
    };

    explicit DriverFunctionAnswers(std::set<SQLUSMALLINT> lacking, Mode mode = Lacking)
        : m_lacking(std::move(lacking)), m_mode(mode)
    {
        VELM::ODBC::Functions::SetFunctionAnswers(this);
    }
    ~DriverFunctionAnswers() override { VELM::ODBC::Functions::SetFunctionAnswers(nullptr); }

    SQLRETURN GetFunctions(SQLHDBC connection, SQLUSMALLINT id, SQLUSMALLINT* answer) override
    {
        const bool single = id != SQL_API_ALL_FUNCTIONS && id != SQL_API_ODBC3_ALL_FUNCTIONS;
        if (single && m_mode == SupportsEvery)
        {
            *answer = SQL_TRUE;
            return SQL_SUCCESS;
        }
        if (single && m_lacking.count(id) != 0)
        {
            *answer = SQL_FALSE;
            return SQL_SUCCESS;
        }
        return SQLGetFunctions(connection, id, answer);
    }

private:
    std::set<SQLUSMALLINT> m_lacking;
    Mode m_mode;
};
} // namespace qvxtest
