#pragma once
// The handles this process has open. A handle is checked against this list before use, so a
// closed or made-up handle gives ERROR_INVALID_HANDLE instead of undefined behaviour.
#include "Hive.h"
#include "registry/Registry.h"

#include <string>

struct RegistryKey {
    registry::Hive* hive = nullptr;
    registry::KeyId id = 0;
    REGSAM access = 0;
    // The full path as written, for messages.
    std::string path;
    // Levels below the hive's root.
    std::size_t depth = 0;
};

namespace registry {

class KeyHandles final {
public:
    static HKEY Add(RegistryKey key);
    // False when `key` is not an open handle.
    static bool Remove(HKEY key);
    // A copy of the handle's state; false when `key` is not an open handle.
    static bool Find(HKEY key, RegistryKey* state);
};

}  // namespace registry
