#pragma once
// An independent reader of export files for the tests: plain RFC 4180 with the given separator. A
// quoted field holds everything up to its closing quote as it stands (line breaks included) and
// doubles its quotes; outside quotes CR LF or LF ends a record.

#include <string>
#include <vector>

namespace exporttest
{
using Record = std::vector<std::string>;

inline std::vector<Record> ReadBack(const std::string& text, const std::string& separator)
{
    std::vector<Record> records;
    Record record;
    std::string field;
    size_t i = 0;
    bool fieldStarted = false;
    while (i < text.size())
    {
        if (!fieldStarted && text[i] == '"')
        {
            ++i;
            while (i < text.size())
            {
                if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"')
                {
                    field += '"';
                    i += 2;
                }
                else if (text[i] == '"')
                {
                    ++i;
                    break;
                }
                else
                    field += text[i++];
            }
            fieldStarted = true;
            continue;
        }
        if (!separator.empty() && text.compare(i, separator.size(), separator) == 0)
        {
            record.push_back(field);
            field.clear();
            fieldStarted = false;
            i += separator.size();
            continue;
        }
        const size_t recordEnd = text.compare(i, 2, "\r\n") == 0 ? 2 : text[i] == '\n' ? 1 : 0;
        if (recordEnd)
        {
            record.push_back(field);
            records.push_back(record);
            record.clear();
            field.clear();
            fieldStarted = false;
            i += recordEnd;
            continue;
        }
        field += text[i++];
        fieldStarted = true;
    }
    if (fieldStarted || !record.empty())
    {
        record.push_back(field);
        records.push_back(record);
    }
    return records;
}
} // namespace exporttest
