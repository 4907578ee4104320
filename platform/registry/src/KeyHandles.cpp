#include "KeyHandles.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace registry {

namespace {

struct HandleTable {
    std::mutex mutex;
    std::unordered_map<HKEY, std::unique_ptr<RegistryKey>> keys;
};

HandleTable& Table() {
    static HandleTable* instance = new HandleTable;
    return *instance;
}

}  // namespace

HKEY KeyHandles::Add(RegistryKey key) {
    auto owned = std::make_unique<RegistryKey>(std::move(key));
    HKEY handle = owned.get();
    std::lock_guard lock(Table().mutex);
    Table().keys.emplace(handle, std::move(owned));
    return handle;
}

bool KeyHandles::Remove(HKEY key) {
    std::lock_guard lock(Table().mutex);
    return Table().keys.erase(key) > 0;
}

bool KeyHandles::Find(HKEY key, RegistryKey* state) {
    std::lock_guard lock(Table().mutex);
    auto it = Table().keys.find(key);
    if (it == Table().keys.end()) {
        return false;
    }
    *state = *it->second;
    return true;
}

}  // namespace registry
