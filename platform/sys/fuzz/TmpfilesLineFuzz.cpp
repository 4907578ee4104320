// Reads the line back the way the boot service does (quotes and backslashes, then `%%`, then
// the glob escape) and checks that it names exactly the path that was given, and that the
// platform's own reading of the line agrees.
#include "sys/DeleteAtRestart.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string Unquote(const std::string& field) {
    std::string out;
    for (std::size_t i = 1; i + 1 < field.size(); ++i) {
        if (field[i] == '\\') {
            ++i;
        } else if (field[i] == '"') {
            std::abort();  // an unescaped quote would end the field early
        }
        out += field[i];
    }
    return out;
}

std::string Unspecify(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            if (i + 1 >= text.size() || text[i + 1] != '%') {
                std::abort();  // a lone `%` would be expanded
            }
            ++i;
        }
        out += text[i];
    }
    return out;
}

std::string Unglob(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (std::string("*?[]{}").find(text[i]) != std::string::npos) {
            std::abort();  // a glob character would match other names
        }
        if (i < text.size()) {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path(reinterpret_cast<const char*>(data), size);
    const std::string line = TmpfilesRemovalLine(path);
    if (line.empty()) {
        if (path.find('\n') == std::string::npos && path.find('\0') == std::string::npos) {
            std::abort();
        }
        return 0;
    }
    if (line.rfind("r! \"", 0) != 0 || line.back() != '"' || line.find('\n') != std::string::npos ||
        Unglob(Unspecify(Unquote(line.substr(3)))) != path || TmpfilesRemovalPath(line) != path) {
        std::abort();
    }
    return 0;
}
