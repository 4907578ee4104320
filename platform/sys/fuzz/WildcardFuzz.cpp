// Checks the iterative wildcard matcher against a plain definition of the same rules,
// on pattern/name pairs split at the first NUL of the input.
#include "Wildcard.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// The rules written down plainly: a star takes any run of characters, a question mark one, any
// other character itself. Remembered per pair of positions, as the plain recursion is
// exponential in the number of stars (it timed the fuzzer out on 64-byte inputs).
class Reference {
public:
    Reference(std::string_view pattern, std::string_view name)
        : m_pattern(pattern), m_name(name), m_known((pattern.size() + 1) * (name.size() + 1), kUnknown) {}

    bool Matches(std::size_t p = 0, std::size_t n = 0) {
        signed char& known = m_known[p * (m_name.size() + 1) + n];
        if (known == kUnknown) {
            known = Decide(p, n) ? 1 : 0;
        }
        return known == 1;
    }

private:
    static constexpr signed char kUnknown = -1;

    bool Decide(std::size_t p, std::size_t n) {
        if (p == m_pattern.size()) {
            return n == m_name.size();
        }
        if (m_pattern[p] == '*') {
            for (std::size_t skip = n; skip <= m_name.size(); ++skip) {
                if (Matches(p + 1, skip)) {
                    return true;
                }
            }
            return false;
        }
        return n < m_name.size() && (m_pattern[p] == '?' || m_pattern[p] == m_name[n]) &&
               Matches(p + 1, n + 1);
    }

    std::string_view m_pattern;
    std::string_view m_name;
    std::vector<signed char> m_known;
};

bool ReferenceWithDotStar(std::string_view pattern, std::string_view name) {
    if (Reference(pattern, name).Matches()) {
        return true;
    }
    return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
           name.find('.') == std::string_view::npos &&
           Reference(pattern.substr(0, pattern.size() - 2), name).Matches();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto split = input.find('\0');
    if (split == std::string_view::npos || input.size() > 64) {
        return 0;  // short pairs reach every rule; the reference's table stays small
    }
    const std::string_view pattern = input.substr(0, split);
    const std::string_view name = input.substr(split + 1);
    if (WildcardMatch(pattern, name) != ReferenceWithDotStar(pattern, name)) {
        std::abort();
    }
    return 0;
}
