#include "KeyName.h"

#include "Utf16.h"
#include "registry/Registry.h"

namespace registry {

std::string FoldName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return folded;
}

bool IsValidName(std::string_view name) {
    std::optional<std::size_t> length = Utf8Length(name);
    return length && *length <= REG_MAX_NAME && name.find('\0') == std::string_view::npos;
}

bool SplitKeyPath(std::string_view path, std::vector<std::string>* levels) {
    levels->clear();
    if (path.empty()) {
        return true;
    }
    if (path.back() == '\\') {
        path.remove_suffix(1);
    }
    std::size_t start = 0;
    while (true) {
        std::size_t end = path.find('\\', start);
        std::string_view level = path.substr(start, end == std::string_view::npos ? end : end - start);
        if (level.empty() || !IsValidName(level)) {
            levels->clear();
            return false;
        }
        levels->emplace_back(level);
        if (end == std::string_view::npos) {
            return true;
        }
        start = end + 1;
    }
}

}  // namespace registry
