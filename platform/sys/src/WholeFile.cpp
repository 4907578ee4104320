#include "sys/WholeFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

std::optional<std::string> ReadWholeFile(const std::string& path) {
    // A folder opens like a file here but has no bytes to give.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}
