#pragma once
// Value data as the tool shows it (query) and reads it (add /t TYPE /d DATA).
#include "registry/Registry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ValueText {

// "REG_SZ", ...; an unknown type as its number.
std::string typeName(DWORD type);
std::optional<DWORD> typeFromName(const std::string& name);

std::string show(DWORD type, const std::vector<std::uint8_t>& data);

// The data to store for `text` of `type`; false with a reason when `text` does not fit the type.
bool read(DWORD type, const std::string& text, const std::string& separator, std::vector<std::uint8_t>* data,
          std::string* reason);

}  // namespace ValueText
