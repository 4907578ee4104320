#pragma once
// Large registries for the benchmarks, made once by the build's own reg program.
#include <string>

// Imports `keys` keys HKEY_LOCAL_MACHINE\`parent`\K0, K1, ... with a string value "Value" =
// "text <n>" each into the registry folder `registryFolder` (created if needed), through a
// registry file beside it that is removed afterwards; false when reg failed.
bool ImportNumberedKeys(const std::string& registryFolder, const std::string& parent, long keys);
