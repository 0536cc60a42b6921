#pragma once
// Version stamps, standing where the Windows version resource stood. Every deliverable compiles one
// fixed record into the ELF section ".qvx_version" (cmake: qvx_add_version), so a file's version
// can be read from the file on disk without loading it.

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <optional>

namespace platform
{
using FileVersion = std::array<std::uint16_t, 4>;

struct VersionRecord
{
    char magic[8]; // "QVXVERS1"
    FileVersion parts;
};

// The version record of an ELF file; nothing when the file cannot be read, is no 64-bit ELF file
// or carries no record.
std::optional<FileVersion> ReadFileVersion(const wxString& path);

// The file of the loaded program or shared library that holds the address; empty when unknown.
wxString ModulePathOf(const void* address);
} // namespace platform

// Defines the record of the module being compiled; once per deliverable.
#define QVX_VERSION_RECORD(major, minor, patch, tweak)                                                       \
    extern "C" __attribute__((used, retain, section(".qvx_version"), visibility("hidden")))                  \
    const platform::VersionRecord qvx_version_record = {{'Q', 'V', 'X', 'V', 'E', 'R', 'S', '1'},            \
                                                        {major, minor, patch, tweak}}
