// Checks the iterative wildcard matcher against a plain recursive definition of the same rules,
// on pattern/name pairs split at the first NUL of the input.
#include "Wildcard.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool Reference(std::string_view pattern, std::string_view name) {
    if (pattern.empty()) {
        return name.empty();
    }
    if (pattern.front() == '*') {
        for (std::size_t skip = 0; skip <= name.size(); ++skip) {
            if (Reference(pattern.substr(1), name.substr(skip))) {
                return true;
            }
        }
        return false;
    }
    return !name.empty() && (pattern.front() == '?' || pattern.front() == name.front()) &&
           Reference(pattern.substr(1), name.substr(1));
}

bool ReferenceWithDotStar(std::string_view pattern, std::string_view name) {
    if (Reference(pattern, name)) {
        return true;
    }
    return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
           name.find('.') == std::string_view::npos && Reference(pattern.substr(0, pattern.size() - 2), name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find('\0');
    if (split == std::string_view::npos || input.size() > 64) {
        return 0;  // the reference is exponential: keep inputs short
    }
    const std::string_view pattern = input.substr(0, split);
    const std::string_view name = input.substr(split + 1);
    if (WildcardMatch(pattern, name) != ReferenceWithDotStar(pattern, name)) {
        std::abort();
    }
    return 0;
}
