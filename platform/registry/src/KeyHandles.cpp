#include "KeyHandles.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace registry {

namespace {

struct Table {
    std::mutex mutex;
    std::unordered_map<HKEY, std::unique_ptr<RegistryKey>> keys;
};

Table& table() {
    static Table* instance = new Table;
    return *instance;
}

}  // namespace

HKEY KeyHandles::Add(RegistryKey key) {
    auto owned = std::make_unique<RegistryKey>(std::move(key));
    HKEY handle = owned.get();
    std::lock_guard lock(table().mutex);
    table().keys.emplace(handle, std::move(owned));
    return handle;
}

bool KeyHandles::Remove(HKEY key) {
    std::lock_guard lock(table().mutex);
    return table().keys.erase(key) > 0;
}

bool KeyHandles::Find(HKEY key, RegistryKey* state) {
    std::lock_guard lock(table().mutex);
    auto it = table().keys.find(key);
    if (it == table().keys.end()) {
        return false;
    }
    *state = *it->second;
    return true;
}

}  // namespace registry
