#pragma once
// The program's command line: the switches "cd" (with a folder), "noregistry", "autostart" and "new",
// compared with case, and the file to open. On Linux a switch starts with "-" only, so an absolute
// path such as "/home/u/a.qsl" is a file, never a switch.

#include "platform/text.h"

class CVCommandLineInfo
{
public:
    // What the program does with the command line once it has started.
    enum ShellCommand
    {
        FileNew,     // an empty document (the default without a file)
        FileOpen,    // open m_strFileName
        FileNothing, // no document
    };

    // Codes of m_nLastFlag.
    enum
    {
        FLAG_NONE = -1,
        FLAG_CD = 0,
        FLAG_NOREGISTRY = 1,
        FLAG_AUTOSTART = 2,
        FLAG_NEW = 3,
    };

    CVCommandLineInfo() = default;
    virtual ~CVCommandLineInfo() = default;

    // Parses the arguments after the program name, one ParseParam each.
    void ParseCommandLine(const CStringArray& arguments);
    // One argument: a switch (its text without the leading '-') or a plain argument; isLast marks the
    // final argument, after which a named file turns FileNew into FileOpen.
    virtual void ParseParam(const wxString& param, bool isFlag, bool isLast);

    ShellCommand m_nShellCommand = FileNew;
    CString m_strFileName;

    int m_nLastFlag = FLAG_NONE;
    CString m_strConfigDir;
    bool m_bNoRegistry = false;
    bool m_bAutoStart = false;
    bool m_bNew = false;

protected:
    void MyParseParamFlag(const wxString& flag);
    void MyParseParamNotFlag(const wxString& param);
    // Switches of no meaning here are ignored; plain arguments name the file (the first one wins).
    virtual void ParseParamFlag(const wxString& flag);
    virtual void ParseParamNotFlag(const wxString& param);
    void ParseLast(bool isLast);
};
