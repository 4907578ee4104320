#pragma once
// The layout of the uninstall description appended to a copy of the uninstaller's executable:
// the description's text lines, then a 32-byte trailer of the marker and the original
// executable's size as a right-aligned decimal field. The uninstaller reads it; `uninstdesc`
// writes it.
#include <cstddef>
#include <string_view>

inline constexpr std::string_view DescriptionMarker = "ZOVEVAZARADOREVEDO";
inline constexpr std::size_t DescriptionSizeFieldLength = 14;
inline constexpr std::size_t DescriptionTrailerLength = DescriptionMarker.size() + DescriptionSizeFieldLength;
