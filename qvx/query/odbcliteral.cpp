/*
 * Writes dates and times as ODBC escape sequences with zero-padded fields, which the driver
 * translates into its database's own syntax.
 */
#include "odbcliteral.h"

CString ODBCDateLiteral(const platform::LocalTime& date)
{
    return wxString::Format(L"{d '%04d-%02d-%02d'}", date.year, date.month, date.day);
}

CString ODBCTimeLiteral(const platform::LocalTime& time)
{
    return wxString::Format(L"{t '%02d:%02d:%02d'}", time.hour, time.minute, time.second);
}

CString ODBCTimestampLiteral(const platform::LocalTime& date, const platform::LocalTime& time)
{
    return wxString::Format(L"{ts '%04d-%02d-%02d %02d:%02d:%02d'}", date.year, date.month, date.day,
                            time.hour, time.minute, time.second);
}

// For 5 March 2024, 07:08:09, both flags give {ts '2024-03-05 07:08:09'}; with neither flag the
// result is an empty string, which callers have to expect.
CString ODBCLiteral(bool withDate, bool withTime, const platform::LocalTime& date,
                    const platform::LocalTime& time)
{
    if (withDate && withTime)
        return ODBCTimestampLiteral(date, time);
    if (withDate)
        return ODBCDateLiteral(date);
    if (withTime)
        return ODBCTimeLiteral(time);
    return CString();
}
