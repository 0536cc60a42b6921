#include "scifile.h"

#include "platform/atomicfile.h"

#include <wx/stc/stc.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SciFile
{
namespace
{
constexpr mode_t ANY_WRITE = S_IWUSR | S_IWGRP | S_IWOTH;

std::string Native(const wxString& path)
{
    return std::string(path.utf8_str());
}

// The mode a new file gets from open(): 0666 less the umask. umask can only be read by setting it.
mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}
} // namespace

bool IsReadOnly(const wxString& path)
{
    struct stat status;
    return ::stat(Native(path).c_str(), &status) == 0 && (status.st_mode & ANY_WRITE) == 0;
}

bool Append(wxStyledTextCtrl& editor, const wxString& path)
{
    const int fd = ::open(Native(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char block[READ_BLOCK];
    bool ok = true;
    for (;;)
    {
        const ssize_t count = ::read(fd, block, sizeof block);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
        {
            ok = count == 0;
            break;
        }
        editor.AddTextRaw(block, static_cast<int>(count));
    }
    ::close(fd);
    return ok;
}

std::string Bytes(wxStyledTextCtrl& editor)
{
    const int length = editor.GetLength();
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(length));
    for (int start = 0; start < length;)
    {
        const int end = std::min(length, start + static_cast<int>(WRITE_SLICE));
        const wxCharBuffer slice = editor.GetTextRangeRaw(start, end);
        bytes.append(slice.data(), static_cast<std::size_t>(end - start));
        start = end;
    }
    return bytes;
}

bool Save(wxStyledTextCtrl& editor, const wxString& path)
{
    std::string target = Native(path);
    mode_t mode = NewFileMode();
    struct stat status;
    if (::stat(target.c_str(), &status) == 0)
    {
        // Through a symbolic link the file it names is saved; the rename would replace the link.
        if (char* resolved = ::realpath(target.c_str(), nullptr))
        {
            target = resolved;
            std::free(resolved);
        }
        // Renaming over the file would replace it even where writing to it is not allowed.
        if ((status.st_mode & ANY_WRITE) == 0 || ::access(target.c_str(), W_OK) != 0)
            return false;
        mode = status.st_mode & 07777;
    }
    const std::string bytes = Bytes(editor);
    return platform::ReplaceFile(wxString::FromUTF8(target), bytes.data(), bytes.size(), mode);
}
} // namespace SciFile
