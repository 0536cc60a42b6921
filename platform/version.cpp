/*
 * Finds a version record by walking the section headers of an ELF file on disk, and finds the file
 * behind an address by walking the loader's list of modules. The path from ModulePathOf can be
 * handed to ReadFileVersion. Both report a failed search by an empty result.
 */
#include "version.h"

#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <climits>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace platform
{
namespace
{
constexpr char SECTION_NAME[] = ".qvx_version";
constexpr char MAGIC[8] = {'Q', 'V', 'X', 'V', 'E', 'R', 'S', '1'};

// Overwrites the object's raw bytes, so T must be a plain structure or array. A short read gives
// false and leaves the stream failed, so later reads through it fail too.
template <typename T> bool ReadAt(std::ifstream& file, std::uint64_t offset, T& out)
{
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(reinterpret_cast<char*>(&out), sizeof out);
    return static_cast<bool>(file);
}
} // namespace

std::optional<FileVersion> ReadFileVersion(const wxString& path)
{
    std::ifstream file(path.utf8_string(), std::ios::binary);
    Elf64_Ehdr header{};
    // The entry size must match because the table is read as Elf64_Shdr records, and the name
    // table's index must lie inside the table because it is used below without another check.
    if (!file || !ReadAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr) ||
        header.e_shstrndx == SHN_UNDEF || header.e_shstrndx >= header.e_shnum)
        return std::nullopt;

    std::vector<Elf64_Shdr> sections(header.e_shnum);
    for (std::size_t i = 0; i < sections.size(); ++i)
    {
        if (!ReadAt(file, header.e_shoff + i * sizeof(Elf64_Shdr), sections[i]))
            return std::nullopt;
    }
    const Elf64_Shdr& names = sections[header.e_shstrndx];
    for (const Elf64_Shdr& section : sections)
    {
        // The buffer has room for the terminating zero, which is compared too, so a longer name
        // with the same beginning does not match.
        char name[sizeof SECTION_NAME] = {};
        if (section.sh_name >= names.sh_size || section.sh_size < sizeof(VersionRecord) ||
            !ReadAt(file, names.sh_offset + section.sh_name, name) ||
            std::memcmp(name, SECTION_NAME, sizeof SECTION_NAME) != 0)
            continue;
        VersionRecord record{};
        // A section with the right name but another magic does not end the search.
        if (ReadAt(file, section.sh_offset, record) && std::memcmp(record.magic, MAGIC, sizeof MAGIC) == 0)
            return record.parts;
    }
    return std::nullopt;
}

wxString ModulePathOf(const void* address)
{
    struct Search
    {
        std::uintptr_t address = 0;
        std::string file;
        bool found = false;
        bool isProgram = false;
    } search;
    search.address = reinterpret_cast<std::uintptr_t>(address);

    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) -> int
        {
            auto& s = *static_cast<Search*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i)
            {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                // Segment addresses are relative to the module's load address: loaded at 0x7000, a
                // segment at 0x1000 of size 0x200 covers 0x8000 to 0x81FF.
                const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
                if (segment.p_type == PT_LOAD && s.address >= start && s.address < start + segment.p_memsz)
                {
                    s.found = true;
                    s.file = info->dlpi_name ? info->dlpi_name : "";
                    s.isProgram = s.file.empty(); // the loader lists the program itself without a name
                    // A nonzero result ends the walk.
                    return 1;
                }
            }
            return 0;
        },
        &search);
    if (!search.found)
        return {};
    if (search.isProgram)
    {
        char buffer[PATH_MAX];
        // readlink writes no terminating zero, so the length it returns goes along with the
        // buffer.
        const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
        return length > 0 ? wxString::FromUTF8(buffer, static_cast<std::size_t>(length)) : wxString();
    }
    return wxString::FromUTF8(search.file);
}
} // namespace platform
