/*
 * Ties a script extension to this program by writing small files below the user's data and
 * templates folders, then has the desktop's databases rebuilt from them. Register hands its single
 * extension to RegisterAll, and the form is checked before a file is touched, because the
 * extension goes unescaped into paths and into the desktop entry. The MIME package decides success
 * and is what IsRegistered looks for; the desktop entry refers to the type it declares. No state
 * is kept between calls: the files are the record, and writing, testing and removing find them
 * through the same path helpers.
 */
#include "vregistershelltype.h"

#include "platform/atomicfile.h"
#include "platform/folders.h"
#include "platform/launcher.h"
#include "velkit/xml/xml.h"

#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <sys/stat.h>

// Also the base name of the template file, so UnRegister finds a template only while this text
// stays the same.
const CString CVRegisterShellType::FILE_TYPE_ID = L"QVX-SL-Skript";

namespace
{
constexpr const wchar_t* MIME_NAMESPACE = L"http://www.freedesktop.org/standards/shared-mime-info";

bool IsExtension(const wxString& extension)
{
    // The dot and 1 to 32 characters. With ASCII letters, digits, '_', '-' and '+' alone, no slash
    // can lead out of the folder, no ';' can end the type in the desktop entry and no '*' can
    // widen the glob.
    if (extension.length() < 2 || extension.length() > 33 || extension[0] != L'.')
        return false;
    for (size_t index = 1; index < extension.length(); ++index)
    {
        const wchar_t c = extension[index];
        const bool allowed = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') ||
                             (c >= L'0' && c <= L'9') || c == L'_' || c == L'-' || c == L'+';
        if (!allowed)
            return false;
    }
    return true;
}

// ".qvxql" -> "qvxql", the part every name below is made of.
wxString Stem(const wxString& extension)
{
    return platform::AsciiLower(extension.Mid(1));
}

wxString MimeType(const wxString& extension)
{
    return L"text/x-" + Stem(extension);
}

wxString MimeFolder()
{
    return platform::DataHome() + L"/mime";
}

// Starts with a slash and is relative to a data folder, so the user's and the system's folders are
// searched for the same name: ".qvxql" gives /mime/packages/qorvex-qvxql.xml.
wxString PackageName(const wxString& extension)
{
    return L"/mime/packages/qorvex-" + Stem(extension) + L".xml";
}

wxString MimePackage(const wxString& extension)
{
    return platform::DataHome() + PackageName(extension);
}

// The system's data folders, $XDG_DATA_DIRS or its default, where an install puts the types.
wxArrayString SystemDataFolders()
{
    wxString folders;
    if (!wxGetEnv(L"XDG_DATA_DIRS", &folders) || folders.empty())
        folders = L"/usr/local/share:/usr/share";
    // The zero escape character keeps a backslash in a folder name as it is.
    return wxSplit(folders, L':', 0);
}

wxString ApplicationsFolder()
{
    return platform::DataHome() + L"/applications";
}

wxString DesktopEntry(const wxString& extension)
{
    return ApplicationsFolder() + L"/qorvex-" + Stem(extension) + L".desktop";
}

// Empty when platform::TemplatesFolder gives no folder; callers test for that before they touch a
// file.
wxString TemplateFile(const wxString& extension)
{
    const wxString folder = platform::TemplatesFolder();
    return folder.empty() ? wxString() : folder + L"/" + CVRegisterShellType::FILE_TYPE_ID + extension;
}

bool MakeFolder(const wxString& folder)
{
    return wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
}

bool WriteMimePackage(const wxString& extension)
{
    Domkit::CXml document;
    if (!document.Create(L"mime-info", wxString(), MIME_NAMESPACE))
        return false;
    auto type = document.GetRoot()->NewChild(L"mime-type");
    type->SetAttribute(L"type", MimeType(extension));
    // As a kind of plain text, these files can also be opened by programs that handle text/plain.
    type->NewChild(L"sub-class-of")->SetAttribute(L"type", L"text/plain");
    auto comment = type->NewChild(L"comment");
    comment->SetValue(CVRegisterShellType::FILE_TYPE_ID);
    type->NewChild(L"glob")->SetAttribute(L"pattern", L"*" + extension);
    return MakeFolder(MimeFolder() + L"/packages") &&
           document.SaveFormatted(MimePackage(extension).wc_str(), L"UTF-8");
}

// An Exec key value: the program quoted as the desktop entry format asks, then escaped as a string.
wxString ExecValue(const wxString& program)
{
    wxString quoted = L"\"";
    for (wchar_t c : program)
    {
        if (c == L'"' || c == L'`' || c == L'$' || c == L'\\')
            quoted << L'\\';
        quoted << (c == L'%' ? wxString(L"%%") : wxString(c));
    }
    // The launcher puts the file in place of %f, which must stay outside the quotes; a percent
    // sign in the path was doubled so that it is not read as such a code.
    quoted << L"\" %f";
    // Has to follow the loop, because the backslashes added by the quoting are doubled too: a
    // dollar sign in the path ends up behind two backslashes, and a backslash in the path becomes
    // four.
    quoted.Replace(L"\\", L"\\\\");
    return quoted;
}

bool WriteDesktopEntry(const wxString& extension)
{
    const wxString program = platform::ExecutablePath();
    // A control character such as a line feed would end the Exec line and start another key.
    for (wchar_t c : program)
    {
        if (c < 0x20)
            return false;
    }
    if (program.empty() || !MakeFolder(ApplicationsFolder()))
        return false;
    const wxString text = wxString() << L"[Desktop Entry]\n"
                                     << L"Type=Application\n"
                                     << L"Name=Qorvex\n"
                                     << L"Comment=" << CVRegisterShellType::FILE_TYPE_ID << L"\n"
                                     << L"Exec=" << ExecValue(program) << L"\n"
                                     << L"MimeType=" << MimeType(extension) << L";\n"
                                     << L"NoDisplay=true\n"
                                     << L"Terminal=false\n";
    const wxScopedCharBuffer bytes = text.utf8_str();
    return platform::ReplaceFile(DesktopEntry(extension), bytes.data(), bytes.length());
}

void WriteTemplate(const wxString& extension)
{
    const wxString file = TemplateFile(extension);
    if (!file.empty() && !wxFileExists(file))
        platform::ReplaceFile(file, "", 0, 0644);
}

// Call it after the files are written or removed: the tools build their caches from what they find
// in the folders given.
void RefreshDesktopDatabases()
{
    platform::Launcher& launcher = platform::GetLauncher();
    launcher.Execute({L"update-mime-database", MimeFolder()});
    launcher.Execute({L"update-desktop-database", ApplicationsFolder()});
}

bool IsEmptyFile(const wxString& file)
{
    struct stat status
    {
    };
    // A failed stat counts as not empty, so UnRegister leaves a file it cannot judge.
    return ::stat(file.utf8_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0;
}
} // namespace

bool CVRegisterShellType::Register(const wxString& extension)
{
    return RegisterAll({extension});
}

// One failure does not stop the rest: for ".qvxql" and "sql" the first is written, the second is
// refused for its missing dot, one refresh follows and the result is false. An empty list gives
// true without a refresh.
bool CVRegisterShellType::RegisterAll(const std::vector<wxString>& extensions)
{
    bool all = true;
    bool any = false;
    for (const wxString& extension : extensions)
    {
        if (!IsExtension(extension) || !WriteMimePackage(extension))
        {
            all = false;
            continue;
        }
        WriteDesktopEntry(extension);
        WriteTemplate(extension);
        any = true;
    }
    if (any)
        RefreshDesktopDatabases();
    return all;
}

// True also when there was nothing to remove; the refresh runs then too.
bool CVRegisterShellType::UnRegister(const wxString& extension)
{
    if (!IsExtension(extension))
        return false;
    const wxString templateFile = TemplateFile(extension);
    if (!templateFile.empty() && IsEmptyFile(templateFile))
        wxRemoveFile(templateFile);
    if (wxFileExists(DesktopEntry(extension)))
        wxRemoveFile(DesktopEntry(extension));
    if (wxFileExists(MimePackage(extension)))
        wxRemoveFile(MimePackage(extension));
    RefreshDesktopDatabases();
    return true;
}

bool CVRegisterShellType::IsRegistered(const wxString& extension) const
{
    if (!IsExtension(extension))
        return false;
    if (wxFileExists(MimePackage(extension)))
        return true;
    for (const wxString& folder : SystemDataFolders())
    {
        // An empty piece, as between two colons in a row, would turn the name into a path from the
        // root.
        if (!folder.empty() && wxFileExists(folder + PackageName(extension)))
            return true;
    }
    return false;
}
