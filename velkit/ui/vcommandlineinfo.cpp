/*
 * Handles the arguments in one pass from left to right, splitting switches from plain arguments.
 * m_nLastFlag carries state from one argument to the next, which is how a folder is told from a
 * file name.
 */
#include "vcommandlineinfo.h"

void CVCommandLineInfo::ParseCommandLine(const CStringArray& arguments)
{
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const wxString& argument = arguments[i];
        const bool isFlag = argument.StartsWith(L"-");
        // Only one dash is removed: "--new" arrives as "-new" and matches no switch here.
        ParseParam(isFlag ? argument.Mid(1) : argument, isFlag, i + 1 == arguments.size());
    }
}

void CVCommandLineInfo::ParseParam(const wxString& param, bool isFlag, bool isLast)
{
    if (isFlag)
        MyParseParamFlag(param);
    else
        MyParseParamNotFlag(param);
    ParseLast(isLast);
}

void CVCommandLineInfo::MyParseParamFlag(const wxString& flag)
{
    // Reset first, so an unknown switch after "cd" ends the wait for its folder.
    m_nLastFlag = FLAG_NONE;
    if (flag == L"cd")
        m_nLastFlag = FLAG_CD;
    else if (flag == L"noregistry")
    {
        m_nLastFlag = FLAG_NOREGISTRY;
        m_bNoRegistry = true;
    }
    else if (flag == L"autostart")
    {
        m_nLastFlag = FLAG_AUTOSTART;
        m_bAutoStart = true;
    }
    else if (flag == L"new")
    {
        m_nLastFlag = FLAG_NEW;
        m_bNew = true;
    }
    else
        ParseParamFlag(flag);
}

void CVCommandLineInfo::MyParseParamNotFlag(const wxString& param)
{
    // A plain argument leaves m_nLastFlag alone; in "-cd dir a.qsl" the filled folder is what
    // sends "a.qsl" on as the file.
    if (m_nLastFlag == FLAG_CD && m_strConfigDir.empty())
        m_strConfigDir = param;
    else
        ParseParamNotFlag(param);
}

void CVCommandLineInfo::ParseParamFlag(const wxString&) {}

void CVCommandLineInfo::ParseParamNotFlag(const wxString& param)
{
    if (m_strFileName.empty())
        m_strFileName = param;
}

void CVCommandLineInfo::ParseLast(bool isLast)
{
    if (isLast && m_nShellCommand == FileNew && !m_strFileName.empty())
        m_nShellCommand = FileOpen;
}
