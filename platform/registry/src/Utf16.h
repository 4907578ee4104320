#pragma once
// UTF-8 <-> UTF-16LE for the export format, whose files and hex string data are UTF-16LE while
// the registry keeps UTF-8.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace registry {

// Invalid UTF-8 becomes U+FFFD, one for each bad byte.
std::vector<std::uint8_t> Utf8ToUtf16Le(std::string_view text);
// False on an odd byte count or an unpaired surrogate.
bool Utf16LeToUtf8(const std::uint8_t* data, std::size_t size, std::string* text);
// The number of characters of `text`; nullopt when it is not valid UTF-8.
std::optional<std::size_t> Utf8Length(std::string_view text);
inline bool IsValidUtf8(std::string_view text) {
    return Utf8Length(text).has_value();
}

}  // namespace registry
