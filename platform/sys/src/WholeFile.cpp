#include "sys/WholeFile.h"

#include "Descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>

std::optional<std::string> ReadWholeFile(const std::string& path) {
    // A folder opens like a file, and its read fails with EISDIR.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
        return std::nullopt;
    }
    // The size is a first guess only: a file of /proc says 0, and a file may grow while read.
    std::string bytes;
    struct stat info {};
    if (::fstat(file.get(), &info) == 0 && info.st_size > 0) {
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    }
    if (!file.readAll(bytes)) {
        return std::nullopt;
    }
    return bytes;
}

bool ReadFileStart(const std::string& path, char* buffer, std::size_t size) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    return file.valid() && file.readAt(buffer, size, 0);
}
