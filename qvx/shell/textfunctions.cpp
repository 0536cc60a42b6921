/*
 * Helpers that keep no state between calls: text goes to the clipboard or to a file, a string is
 * split, a count is worded as a message and a command's tokens are checked. Saving is shared
 * between SaveTextToFile, which handles the dialog and the messages, and WriteWhole, which writes;
 * errno carries the reason of a failure from one to the other.
 */
#include "textfunctions.h"

#include "platform/atomicfile.h"
#include "platform/messagebox.h"
#include "velkit/core/vfilename.h"
#include "velkit/core/vreport.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

int CopyToClipboard(const CString& text)
{
    if (text.empty() || !wxTheClipboard->Open())
        return 0;
    // The clipboard takes ownership of the data object, so it is not deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Flush();
    wxTheClipboard->Close();
    return 0;
}

namespace
{
// Writes the file; false with errno telling why.
bool WriteWhole(const CString& path, const wchar_t* text)
{
    const wxScopedCharBuffer target = path.utf8_str();
    mode_t mode = 0;
    struct stat status
    {
    };
    if (::stat(target.data(), &status) == 0)
    {
        // The rename would get round the write protection, so it is honoured here (also for a
        // user who could write anyway).
        if ((status.st_mode & 0222) == 0 || ::access(target.data(), W_OK) != 0)
        {
            errno = EACCES;
            return false;
        }
        // Keeps the permission, set-id and sticky bits and leaves out the file type.
        mode = status.st_mode & 07777;
    }
    else
    {
        // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
        // a new file 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    const wxString content(text);
    const wxScopedCharBuffer bytes = content.utf8_str();
    // Cleared so that a value left by an earlier call is not taken for the reason. If the
    // replacement fails without setting one, EIO stands in.
    errno = 0;
    if (platform::ReplaceFile(path, bytes.data(), bytes.length(), mode))
        return true;
    if (errno == 0)
        errno = EIO;
    return false;
}
} // namespace

int SaveTextToFile(const wchar_t* title, const wchar_t* filter, const wchar_t* defaultExtension,
                   const wchar_t* text)
{
    CVFileName file;
    if (!file.SelectFile(false, title, defaultExtension, wxString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         filter))
        return 1;
    const CString path = file.GetPathFileNameExt();
    if (!WriteWhole(path, text ? text : L""))
    {
        // Read before the message box is built and shown, since calls made there may change errno.
        const CString reason = wxString::FromUTF8(std::strerror(errno));
        platform::ShowMessageBox(
            CString::Format(L"Die Datei '%s' konnte nicht gespeichert werden.\n%s", path, reason),
            wxOK | wxICON_ERROR);
        return 1;
    }
    CVReport report(REPORT_INFO);
    report.m_strText = CString::Format(L"Die Datei '%s' wurde erfogreich gespeichert.", path);
    report.m_strContext = path;
    SendReport(report);
    return 1;
}

// "a;;b;" split at ';' gives "a", "", "b" and "": the part after the last separator is added even
// when empty.
bool SplitString(const wchar_t* text, CStringArray& out, wchar_t separator)
{
    if (!text)
        return false;
    out.clear();
    CString part;
    for (const wchar_t* c = text; *c; ++c)
    {
        if (*c == separator)
        {
            out.Add(part);
            part.clear();
        }
        else
            part += *c;
    }
    out.Add(part);
    return true;
}

CString FormatCountMessage(int count, const wchar_t* singular, const wchar_t* plural, const wchar_t* verb)
{
    if (count <= 0)
        return CString::Format(L"Es wurden keine %s %s.", plural, verb);
    if (count == 1)
        return CString::Format(L"Es wurde ein %s %s.", singular, verb);
    return CString::Format(L"Es wurden %d %s %s.", count, plural, verb);
}

int CheckArguments(int& code, const CStringArray& tokens, const wchar_t* keyword, int min, int max,
                   const wchar_t* second, const wchar_t* third, const wchar_t* fourth)
{
    code = 0;
    if (tokens.empty() || !platform::EqualsNoCase(tokens[0], keyword))
        return 0;
    const int count = int(tokens.size());
    // The count comes before the words: a command that is too short and also has a wrong second
    // word yields -52, not -50.
    if (count < min)
    {
        code = -52;
        return -1;
    }
    if (count > max)
    {
        code = -53;
        return -1;
    }
    const wchar_t* const words[] = {second, third, fourth};
    for (int i = 0; i < 3; ++i)
    {
        const int position = i + 1;
        // A word whose place lies beyond the tokens is not compared. With min 1, a lone keyword
        // passes even when a second word is given, so min must demand the words that are required.
        if (words[i] && position < count && !platform::EqualsNoCase(tokens[position], words[i]))
        {
            code = -50;
            return -1;
        }
    }
    return 1;
}
