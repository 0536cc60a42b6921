#pragma once
// A window that keeps a copy of every report sent to it, for tests of the senders.

#include "velkit/core/vreport.h"

#include <vector>

namespace qvxtest
{
struct ReportSink : platform::MessageTarget
{
    ReportSink()
    {
        BindMessage(WM_REPORT,
                    [this](std::uintptr_t, std::intptr_t lParam)
                    {
                        received.push_back(*reinterpret_cast<const CVReport*>(lParam));
                        return std::intptr_t(0);
                    });
    }

    // Each report as "type text".
    std::vector<wxString> Lines() const
    {
        std::vector<wxString> lines;
        for (const CVReport& report : received)
            lines.push_back(wxString::Format(L"%d %s", report.m_nType, report.m_strText));
        return lines;
    }

    std::vector<CVReport> received;
};
} // namespace qvxtest
