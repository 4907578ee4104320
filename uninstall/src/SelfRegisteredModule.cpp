#include "uninstall/SelfRegisteredModule.h"

#include "sys/Module.h"
#include "uninstall/UniqueFd.h"

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr const char* UnregisterEntry = "DllUnregisterServer";
constexpr std::uint64_t LargestTable = 64U << 20;  // no symbol table of a module comes near

using UnregisterFunction = HRESULT();

template <class T>
bool ReadAt(int fd, std::uint64_t offset, std::vector<T>& items, std::uint64_t bytes) {
    if (bytes > LargestTable) {
        return false;
    }
    items.resize(bytes / sizeof(T));
    const auto size = items.size() * sizeof(T);
    return ::pread(fd, items.data(), size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

// Whether the shared object defines the function `name` among its dynamic symbols; read from the
// file, so that a file that is no such module is never loaded.
bool ExportsFunction(int fd, std::string_view name) {
    Elf64_Ehdr header{};
    if (::pread(fd, &header, sizeof header, 0) != static_cast<ssize_t>(sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_type != ET_DYN || header.e_shentsize != sizeof(Elf64_Shdr)) {
        return false;
    }
    std::vector<Elf64_Shdr> sections;
    if (!ReadAt(fd, header.e_shoff, sections, std::uint64_t{header.e_shnum} * sizeof(Elf64_Shdr))) {
        return false;
    }
    for (const Elf64_Shdr& table : sections) {
        if (table.sh_type != SHT_DYNSYM || table.sh_link >= sections.size()) {
            continue;
        }
        std::vector<Elf64_Sym> symbols;
        std::vector<char> names;
        const Elf64_Shdr& strings = sections[table.sh_link];
        if (!ReadAt(fd, table.sh_offset, symbols, table.sh_size) ||
            !ReadAt(fd, strings.sh_offset, names, strings.sh_size)) {
            return false;
        }
        for (const Elf64_Sym& symbol : symbols) {
            if (symbol.st_shndx != SHN_UNDEF && ELF64_ST_TYPE(symbol.st_info) == STT_FUNC &&
                symbol.st_name < names.size() &&
                std::string_view(names.data() + symbol.st_name,
                                 ::strnlen(names.data() + symbol.st_name, names.size() - symbol.st_name)) ==
                    name) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

SelfRegisteredModule::SelfRegisteredModule(const std::string& entry, FolderChain& folders) {
    if (!entry.ends_with(".so") || entry.front() != '/') {
        return;
    }
    const std::string::size_type slash = entry.rfind('/');
    const int folder = folders.Open(std::string_view(entry).substr(0, slash + 1));
    if (folder < 0) {
        return;
    }
    const UniqueFd file(::openat(folder, entry.c_str() + slash + 1, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (file && ExportsFunction(file.get(), UnregisterEntry)) {
        m_module = LoadLibrary(entry);
    }
}

SelfRegisteredModule::~SelfRegisteredModule() {
    if (m_module != nullptr) {
        FreeLibrary(m_module);
    }
}

void SelfRegisteredModule::Unregister() {
    if (m_module == nullptr) {
        return;
    }
    if (auto* unregister = GetProcAddressAs<UnregisterFunction>(m_module, UnregisterEntry)) {
        unregister();
    }
}
