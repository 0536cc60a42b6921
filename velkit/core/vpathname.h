#pragma once
// A folder name. Built from a text, it keeps the text when that is an existing folder, else the
// text without its last component, else the current folder. UI thread only.

#include "platform/text.h"

class wxWindow;

// The system folders a caller can ask for, by the numbers the program always used.
enum : int
{
    CSIDL_PERSONAL = 0x0005, // the documents folder
    CSIDL_APPDATA = 0x001a,  // the configuration home
    CSIDL_LOCAL_APPDATA = 0x001c,
    CSIDL_PROFILE = 0x0028, // the home folder
};

class CVPathName
{
public:
    explicit CVPathName(const wxString& path = wxString());
    virtual ~CVPathName() = default;
    CVPathName(const CVPathName&) = default;
    CVPathName& operator=(const CVPathName&) = default;
    CVPathName& operator=(const wxString& path);

    const CString& GetPath() const { return m_strPath; }
    // Takes the text as it is; false for an empty text, which changes nothing.
    bool SetPath(const wxString& path);
    bool SetCurrentPath();
    bool SetSystemPath(int csidl);
    static bool GetSystemPath(CString& path, int csidl);
    static bool GetCurrentPath(CString& path);

    virtual bool IsExisting() const;
    // Lets the person choose a folder, starting at this one; true when one was chosen.
    bool SelectPath(wxWindow* owner, const wxString& title);

protected:
    // The folder rule above.
    void SetFolderOf(const wxString& path);

    CString m_strPath;
};
