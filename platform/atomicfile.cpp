#include "atomicfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{
bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0)
    {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

std::string FolderOf(const std::string& file)
{
    const std::string::size_type slash = file.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : file.substr(0, slash));
}

// A temporary file is named "." + the target's name + TEMPORARY_MARKER + six random letters or
// digits, a shape no person gives a file by chance: the clean-up at start removes nothing else.
constexpr const char TEMPORARY_MARKER[] = ".qvx-save-";
constexpr std::size_t MARKER_LENGTH = sizeof TEMPORARY_MARKER - 1;
constexpr std::size_t RANDOM_LENGTH = 6; // what mkostemp puts in place of "XXXXXX"
constexpr std::size_t NAME_MAX_BYTES = 255;

bool IsRandomCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsTemporaryName(const std::string& name)
{
    // At least one character of the target's name between the leading dot and the marker.
    if (name.size() <= 1 + MARKER_LENGTH + RANDOM_LENGTH || name[0] != '.')
        return false;
    return name.compare(name.size() - RANDOM_LENGTH - MARKER_LENGTH, MARKER_LENGTH, TEMPORARY_MARKER) == 0 &&
           std::all_of(name.end() - RANDOM_LENGTH, name.end(), IsRandomCharacter);
}

// The mkostemp template of a temporary file for the target. A long target name is cut (before a
// whole character) so that the temporary name stays within the 255 bytes a folder takes.
std::string TemporaryTemplate(const std::string& target)
{
    const std::string::size_type slash = target.rfind('/');
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::size_t room = NAME_MAX_BYTES - 1 - MARKER_LENGTH - RANDOM_LENGTH;
    if (name.size() > room)
    {
        while (room > 0 && (static_cast<unsigned char>(name[room]) & 0xC0) == 0x80)
            --room;
        name.resize(room);
    }
    return FolderOf(target) + "/." + name + TEMPORARY_MARKER + std::string(RANDOM_LENGTH, 'X');
}

// The rename is only lasting once the folder entry itself reached the disk.
void SyncFolder(const std::string& file)
{
    const int fd = ::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync(fd);
        ::close(fd);
    }
}
} // namespace

int CreateTemporaryFileFor(const std::string& target, std::string& temporary)
{
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        temporary = TemporaryTemplate(target);
        const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        // Where the file system has no locks, no clean-up can take the file either.
        ::flock(fd, LOCK_EX);
        // A clean-up may have removed the new file before it was locked.
        struct stat status
        {
        };
        if (::fstat(fd, &status) != 0 || status.st_nlink > 0)
            return fd;
        ::close(fd);
    }
    return -1;
}

bool ReplaceFile(const wxString& path, const void* data, std::size_t size, mode_t mode)
{
    std::string target(path.utf8_str());
    if (target.empty())
        return false;
    // Through a symbolic link the file it names is replaced, keeping its mode: a rename over the
    // link would put a file of our own in its place, and the linked file would be left behind.
    struct stat status
    {
    };
    if (::lstat(target.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
    {
        if (char* resolved = ::realpath(target.c_str(), nullptr))
        {
            target = resolved;
            std::free(resolved);
            if (::stat(target.c_str(), &status) == 0)
                mode = status.st_mode & 07777;
        }
    }
    std::string temporary;
    const int fd = CreateTemporaryFileFor(target, temporary);
    if (fd < 0)
        return false;
    // Renamed while still locked: unlocked under its temporary name, the finished file would look
    // abandoned.
    const bool replaced = ::fchmod(fd, mode) == 0 && WriteAll(fd, static_cast<const char*>(data), size) &&
                          ::fsync(fd) == 0 && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!replaced)
        ::unlink(temporary.c_str());
    ::close(fd);
    if (replaced)
        SyncFolder(target);
    return replaced;
}

void RemoveAbandonedTemporaryFiles(const wxString& folder)
{
    // Every error of the walk (a folder that cannot be read, one that goes away meanwhile) just ends
    // it: a leftover is only wasted room, and the start must go on.
    std::error_code error;
    for (std::filesystem::directory_iterator entry(std::string(folder.utf8_str()), error), end;
         !error && entry != end; entry.increment(error))
    {
        if (!IsTemporaryName(entry->path().filename().string()))
            continue;
        const std::string file = entry->path().string();
        const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Locked, the file is still being written. Once locked here it is checked to be still the
        // file of that name: a save may have renamed it into place meanwhile.
        struct stat opened
        {
        };
        struct stat named
        {
        };
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            ::lstat(file.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino)
            ::unlink(file.c_str());
        ::close(fd);
    }
}
} // namespace platform
