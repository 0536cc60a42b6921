#include "atomicfile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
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
    // A short name of its own: the target's name with a suffix could pass the 255-byte limit.
    std::string temporary = FolderOf(target) + "/.qvx-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written =
        ::fchmod(fd, mode) == 0 && WriteAll(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), target.c_str()) != 0)
    {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(target);
    return true;
}
} // namespace platform
