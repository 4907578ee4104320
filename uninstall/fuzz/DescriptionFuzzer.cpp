// Feeds arbitrary files to the description reader. With the first byte odd the input gets a valid
// marker and a size field (padded one way or the other) pointing anywhere around the file, so the
// reader's line splitting is reached, not only its marker check.
#include "uninstall/UninstallDescription.h"

#include <sys/mman.h>
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string WithTrailer(const std::uint8_t* data, std::size_t size) {
    std::string file(reinterpret_cast<const char*>(data) + 2, size - 2);
    const long offset = static_cast<long>(data[1]) * static_cast<long>(file.size() + 40) / 255 - 8;
    std::string digits = std::to_string(offset);
    digits.resize(DescriptionSizeFieldLength, ' ');
    if (data[0] & 2) {
        digits = std::string(DescriptionSizeFieldLength - std::to_string(offset).size(), '0') +
                 std::to_string(offset);
    }
    return file + std::string(DescriptionMarker) + digits.substr(0, DescriptionSizeFieldLength);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const int fd = ::memfd_create("description", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const std::string file = size > 2 && (data[0] & 1)
                                 ? WithTrailer(data, size)
                                 : std::string(reinterpret_cast<const char*>(data), size);
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, file.data(), file.size(), 0) != static_cast<ssize_t>(file.size())) {
        std::abort();
    }
    std::vector<std::string> lines;
    if (!ReadUninstallDescription(path, lines)) {
        std::abort();
    }
    std::size_t bytes = 0;
    for (const std::string& line : lines) {
        if (line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
            std::abort();  // a line end or NUL must never reach a line
        }
        bytes += line.size();
    }
    if (bytes > file.size()) {
        std::abort();
    }
    return 0;
}
