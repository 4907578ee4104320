#pragma once
// Opens a registry key given as a path whose levels are joined by a separator ("->"), one level
// after another with query access. The caller closes the key it gets.
#include <string>
#include "registry/Registry.h"

inline constexpr const char* RegistryPathSeparator = "->";

// Null when any level cannot be opened; every key opened on the way except the result is closed.
HKEY OpenRegistryPath(HKEY root, const std::string& path, const std::string& separator);
