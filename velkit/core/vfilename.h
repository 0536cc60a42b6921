#pragma once
// A file name split into folder, base name and extension. The extension starts at the last '.'
// of the name unless that is its first character, so ".bashrc" is a base name without extension
// and "a.tar.gz" has the extension ".gz". UI thread only.

#include "velkit/core/vpathname.h"

// File dialog flags, by the numbers the program always used.
enum : long
{
    OFN_OVERWRITEPROMPT = 0x00000002,
    OFN_HIDEREADONLY = 0x00000004,
    OFN_PATHMUSTEXIST = 0x00000800,
    OFN_FILEMUSTEXIST = 0x00001000,
};

class CVFileName : public CVPathName
{
public:
    explicit CVFileName(const wxString& path = wxString());
    CVFileName& operator=(const wxString& path);

    const CString& GetFileName() const { return m_strFileName; }
    const CString& GetExtension() const { return m_strExtension; }
    CString GetFileNameExt() const { return m_strFileName + m_strExtension; }
    CString GetPathFileNameExt() const;
    void Prefix(const wxString& text) { m_strFileName.Prepend(text); }
    void Postfix(const wxString& text) { m_strFileName += text; }

    bool IsExisting() const override;
    // Lets the person choose a file to open or to save, starting in this object's folder. The
    // filter has the form "Text (*.txt)|*.txt|Alle Dateien (*.*)|*.*||"; a chosen name without an
    // extension gets the default extension when saving. True when a file was chosen.
    bool SelectFile(bool open, const wxString& title, const wxString& defaultExtension,
                    const wxString& fileName, long flags, const wxString& filter, wxWindow* owner = nullptr);

private:
    void SetNameOf(const wxString& path);

    CString m_strFileName;
    CString m_strExtension;
};
