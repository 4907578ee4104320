#pragma once
// Constants of the binary type library layout (described in com/TypeLibData.h), shared by its
// writer and its reader.
#include <cstddef>
#include <cstdint>
#include "com/Variant.h"

namespace typelib_format {

inline constexpr char kMagic[4] = {'P', 'T', 'L', 'B'};
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::uint32_t kNoString = 0xFFFFFFFF;
inline constexpr std::size_t kHeaderSize = 4 + 2 + 2 + 16 + 2 + 2 + 4 + 4 + 4 + 4 + 4 + 4 + 4;
// The smallest encoding of each repeated record, to refuse counts the image cannot hold.
inline constexpr std::size_t kMinString = 4;
inline constexpr std::size_t kMinType = 2 + 16 + 4 + 4 + 4;
inline constexpr std::size_t kMinMember = 4 + 4 + 2 + 2 + 6 + 2;
inline constexpr std::size_t kMinParam = 4 + 6;
inline constexpr std::size_t kMinImpl = 16 + 4;

// The variant types a type description may name.
bool IsKnownVarType(VARTYPE vt);

}  // namespace typelib_format
