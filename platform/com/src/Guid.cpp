#include "com/Guid.h"

#include <cstdio>
#include <cstdlib>

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads `digits` hex digits at `pos`; false on anything that is not a hex digit.
bool ReadHex(const std::string& text, std::size_t pos, int digits, std::uint32_t* value) {
    std::uint32_t result = 0;
    for (int i = 0; i < digits; ++i) {
        const int v = HexValue(text[pos + static_cast<std::size_t>(i)]);
        if (v < 0) {
            return false;
        }
        result = (result << 4) | static_cast<std::uint32_t>(v);
    }
    *value = result;
    return true;
}

}  // namespace

std::string GuidToString(const GUID& g) {
    char buffer[39];
    std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1,
                  g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5],
                  g.Data4[6], g.Data4[7]);
    return buffer;
}

std::optional<GUID> GuidFromString(const std::string& text) {
    // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
    if (text.size() != 38 || text.front() != '{' || text.back() != '}' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-') {
        return std::nullopt;
    }
    GUID g;
    std::uint32_t part = 0;
    if (!ReadHex(text, 1, 8, &g.Data1) || !ReadHex(text, 10, 4, &part)) {
        return std::nullopt;
    }
    g.Data2 = static_cast<std::uint16_t>(part);
    if (!ReadHex(text, 15, 4, &part)) {
        return std::nullopt;
    }
    g.Data3 = static_cast<std::uint16_t>(part);
    static constexpr std::size_t kBytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (std::size_t i = 0; i < 8; ++i) {
        if (!ReadHex(text, kBytePos[i], 2, &part)) {
            return std::nullopt;
        }
        g.Data4[i] = static_cast<std::uint8_t>(part);
    }
    return g;
}

GUID MakeGuid(const char* braced) {
    const std::optional<GUID> guid = GuidFromString(braced);
    if (!guid) {
        std::fprintf(stderr, "MakeGuid: malformed GUID literal \"%s\"\n", braced);
        std::abort();
    }
    return *guid;
}

std::size_t std::hash<GUID>::operator()(const GUID& g) const noexcept {
    // FNV-1a over the sixteen bytes.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t byte) {
        h ^= byte;
        h *= 1099511628211ull;
    };
    for (int shift = 0; shift < 32; shift += 8) {
        mix((g.Data1 >> shift) & 0xFF);
    }
    mix(g.Data2 & 0xFF);
    mix(g.Data2 >> 8);
    mix(g.Data3 & 0xFF);
    mix(g.Data3 >> 8);
    for (std::uint8_t b : g.Data4) {
        mix(b);
    }
    return static_cast<std::size_t>(h);
}
