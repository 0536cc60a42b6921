#pragma once
// An independent reader of export files for the tests: CR LF becomes LF first, then the text is
// parsed as RFC 4180 with the given separator (a quoted field doubles its quotes; LF ends a record).

#include <string>
#include <vector>

namespace exporttest
{
using Record = std::vector<std::string>;

inline std::vector<Record> ReadBack(const std::string& bytes, const std::string& separator)
{
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        text += bytes[i];
    }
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
        if (text[i] == '\n')
        {
            record.push_back(field);
            records.push_back(record);
            record.clear();
            field.clear();
            fieldStarted = false;
            ++i;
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
