#include "ModuleImage.h"

#include "Descriptor.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// True when [offset, offset + length) lies inside a file of `fileSize` bytes, without overflow.
bool Inside(std::uint64_t offset, std::uint64_t length, std::uint64_t fileSize) {
    return offset <= fileSize && length <= fileSize - offset;
}

std::string Bytes(std::uint64_t count) {
    return std::to_string(count) + " bytes";
}

std::optional<std::string> HeaderFault(const ElfW(Ehdr) & header) {
    if (header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32)) {
        return "it is built for a different word size";
    }
    if (header.e_type != ET_DYN) {
        return "it is not a shared object";
    }
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0) {
        return "its program header table is malformed";
    }
    return std::nullopt;
}

// The first loadable segment that reaches past the end of the file, if any.
std::optional<std::string> SegmentFault(const std::vector<ElfW(Phdr)>& segments, std::uint64_t fileSize) {
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const ElfW(Phdr)& segment = segments[i];
        if (segment.p_type == PT_LOAD && !Inside(segment.p_offset, segment.p_filesz, fileSize)) {
            return "the loadable segment of program header " + std::to_string(i) + " starts at byte " +
                   std::to_string(segment.p_offset) + " and holds " + Bytes(segment.p_filesz) +
                   ", but the file has " + Bytes(fileSize) + ": it is truncated or damaged";
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ModuleImageFault(const std::string& path) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (!file.valid() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    const auto fileSize = static_cast<std::uint64_t>(info.st_size);
    ElfW(Ehdr) header{};
    const std::size_t headerBytes =
        fileSize < sizeof header ? static_cast<std::size_t>(fileSize) : sizeof header;
    if (!file.readAt(&header, headerBytes, 0)) {
        return "its header cannot be read";
    }
    if (headerBytes < SELFMAG || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        return "it is not an ELF file";
    }
    if (headerBytes < sizeof header) {
        return "the file is shorter than an ELF header (" + Bytes(fileSize) + ")";
    }
    if (auto fault = HeaderFault(header)) {
        return fault;
    }
    const std::uint64_t tableSize = std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
    if (!Inside(header.e_phoff, tableSize, fileSize)) {
        return "its program header table lies past the end of the file (" + Bytes(fileSize) + ")";
    }
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!file.readAt(segments.data(), tableSize, static_cast<off_t>(header.e_phoff))) {
        return "its program header table cannot be read";
    }
    return SegmentFault(segments, fileSize);
}
