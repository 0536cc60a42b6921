#pragma once
// Editor documents on disk are the editor's bytes, nothing else: no byte-order mark is looked for,
// added or removed and no encoding is converted, so a file comes back exactly as it was read.
// UI thread only.

#include <wx/string.h>

#include <cstddef>
#include <string>

class wxStyledTextCtrl;

namespace SciFile
{
// Loading appends the file in blocks of this size; saving fetches slices one byte shorter, as the
// editor's range call wants room for its terminating null.
constexpr std::size_t READ_BLOCK = 4096;
constexpr std::size_t WRITE_SLICE = READ_BLOCK - 1;

// True when the file exists and its mode grants nobody write access. Judged from the mode bits and
// not from access(), which says yes to everything for root.
bool IsReadOnly(const wxString& path);

// Appends the file's bytes to the editor as they are. False when the file cannot be opened or a
// read fails; what was read before the failure stays in the editor.
bool Append(wxStyledTextCtrl& editor, const wxString& path);

// The editor's whole text as bytes.
std::string Bytes(wxStyledTextCtrl& editor);

// Writes the editor's bytes to a temporary file beside the target and renames it over the target,
// so a failed save never leaves a truncated script. An existing file keeps its mode; a new one gets
// 0666 less the umask. A symbolic link stays a link: the file it names is replaced. False, with the target
// untouched, when the target is read-only (as IsReadOnly, or not writable for this user) or any step fails.
bool Save(wxStyledTextCtrl& editor, const wxString& path);
} // namespace SciFile
