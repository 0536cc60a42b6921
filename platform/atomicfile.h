#pragma once
// Replacing a file without ever leaving it half written.

#include <wx/string.h>

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace platform
{
// Writes the bytes to a new file in the target's folder, flushes it to disk and renames it over
// the target, so the target holds either its old content or all of the new one, even when the
// process dies or the disk fills up on the way. The new file gets the given mode (default private
// to the user). A target that is a symbolic link stays one: the file at the end of its chain is
// replaced and keeps its own mode. False when any step failed; the temporary file is removed then.
// The folder is not created.
bool ReplaceFile(const wxString& path, const void* data, std::size_t size, mode_t mode = 0600);
// Makes a new, empty temporary file in the target's folder, named as ReplaceFile names its own, and
// returns its descriptor, locked until it is closed (the lock keeps the clean-up below off it);
// temporary receives its path. -1 when none could be made. The caller renames or removes the file.
int CreateTemporaryFileFor(const std::string& target, std::string& temporary);
// Removes the temporary files ReplaceFile left in the folder when its process died while writing;
// those of a save still under way, in any process, stay, and so does every file of another name.
// Never fails: a folder that cannot be read is left as it is.
void RemoveAbandonedTemporaryFiles(const wxString& folder);
} // namespace platform
