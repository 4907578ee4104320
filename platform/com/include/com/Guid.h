#pragma once
// GUIDs, printed and parsed in the braced form "{1DEBA8E0-5AF1-101C-96E6-0020AF38F4BB}".
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include "sys/Types.h"

#pragma GCC visibility push(default)

struct GUID {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::array<std::uint8_t, 8> Data4{};

    friend bool operator==(const GUID&, const GUID&) = default;
    friend auto operator<=>(const GUID&, const GUID&) = default;
};
using IID = GUID;
using CLSID = GUID;
inline constexpr GUID GUID_NULL{};

// Upper-case hex, braces included.
std::string GuidToString(const GUID& guid);
// Accepts the braced form, any letter case; nullopt for anything else.
std::optional<GUID> GuidFromString(const std::string& text);
// For constants written in code: aborts at start-up on a malformed literal.
GUID MakeGuid(const char* braced);

template <>
struct std::hash<GUID> {
    std::size_t operator()(const GUID& g) const noexcept;
};

#pragma GCC visibility pop
