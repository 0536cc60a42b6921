#pragma once
// The seven values of a text export setting: what the settings page edits, what the plug-in keeps
// as the defaults of new query windows and what each window's observer starts every pass from.

#include "platform/text.h"

struct CTextExportSettings
{
    enum : int
    {
        SEPARATOR_TAB = 0,
        SEPARATOR_OTHER = 1,
    };

    int m_nActive = 0;
    CString m_strSeparator = L";";
    // No control edits it: a row always ends with a line feed.
    CString m_strLineEnd = L"\n";
    CString m_strFileName = L"$(.WorkingDir)/Export.csv";
    int m_nSeparatorMode = SEPARATOR_OTHER;
    int m_nRowNumbers = 0;
    int m_nColNames = 1;
};
