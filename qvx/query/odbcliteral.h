#pragma once
// The ODBC escape literals for dates and times that the editor inserts (the date/time dialog and
// the insert-today and insert-now commands): "{d 'yyyy-mm-dd'}", "{t 'hh:mm:ss'}" and
// "{ts 'yyyy-mm-dd hh:mm:ss'}", with a blank after the type word as ODBC writes them (drivers such
// as PostgreSQL's refuse the form without it).

#include "platform/clock.h"
#include "platform/text.h"

CString ODBCDateLiteral(const platform::LocalTime& date);
CString ODBCTimeLiteral(const platform::LocalTime& time);
// The date part of `date` and the time part of `time`.
CString ODBCTimestampLiteral(const platform::LocalTime& date, const platform::LocalTime& time);
// The literal for the parts asked for: date, time, both, or empty for neither.
CString ODBCLiteral(bool withDate, bool withTime, const platform::LocalTime& date,
                    const platform::LocalTime& time);
