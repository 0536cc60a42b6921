#include "atomicfile.h"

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

// A short name of its own: the target's name with a suffix could pass the 255-byte limit.
constexpr const char TEMPORARY_PREFIX[] = ".qvx-";
constexpr std::size_t TEMPORARY_NAME_LENGTH = sizeof TEMPORARY_PREFIX - 1 + 6;

bool IsTemporaryName(const std::string& name)
{
    return name.size() == TEMPORARY_NAME_LENGTH && name.rfind(TEMPORARY_PREFIX, 0) == 0;
}

// A new temporary file in the folder, locked until it is closed: the lock tells a clean-up that
// the file is still being written. -1 when none could be made.
int CreateLockedTemporary(const std::string& folder, std::string& name)
{
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        name = folder + "/" + TEMPORARY_PREFIX + "XXXXXX";
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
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
    const int fd = CreateLockedTemporary(FolderOf(target), temporary);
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
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(folder.utf8_str()), error))
    {
        if (!IsTemporaryName(entry.path().filename().string()))
            continue;
        const std::string file = entry.path().string();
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
