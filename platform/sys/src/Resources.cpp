#include "sys/Resources.h"

#include "ModuleTable.h"
#include "sys/Errors.h"
#include "sys/ResourceTable.h"

#include <dlfcn.h>
#include <link.h>

namespace {

link_map* LinkMapOf(void* handle) {
    link_map* map = nullptr;
    return ::dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 ? map : nullptr;
}

// The module's own table. A lookup through a handle also searches the module's dependencies
// (and, for the program, the global scope), so a table is taken only from the module itself.
const PavResourceTable* TableOf(HMODULE module) {
    ::dlerror();
    void* symbol = ::dlsym(module->handle, PAV_RESOURCE_TABLE_SYMBOL);
    if (symbol == nullptr) {
        return nullptr;
    }
    Dl_info info{};
    link_map* owner = nullptr;
    if (::dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0 ||
        owner != LinkMapOf(module->handle)) {
        return nullptr;
    }
    return reinterpret_cast<PavResourceTableFunction*>(symbol)();
}

}  // namespace

std::optional<std::span<const std::byte>> FindResource(HMODULE module, ResourceType type, int id) {
    ModuleTable& modules = ModuleTable::instance();
    HMODULE target = module == nullptr ? modules.program() : module;
    if (!modules.isKnown(target)) {
        SetLastErrorText(ERROR_INVALID_HANDLE, "The module handle is not a loaded module.");
        return std::nullopt;
    }
    if (const PavResourceTable* table = TableOf(target)) {
        for (std::size_t i = 0; i < table->count; ++i) {
            const PavResourceEntry& entry = table->entries[i];
            if (entry.type == static_cast<std::uint16_t>(type) && entry.id == id) {
                return std::span<const std::byte>(reinterpret_cast<const std::byte*>(entry.data), entry.size);
            }
        }
    }
    SetLastErrorText(ERROR_RESOURCE_NOT_FOUND, "Resource " + std::to_string(id) + " of type " +
                                                   std::to_string(static_cast<int>(type)) + " is not in " +
                                                   target->path + ".");
    return std::nullopt;
}

std::string LoadString(HMODULE module, int id) {
    const auto bytes = FindResource(module, ResourceType::String, id);
    if (!bytes) {
        return std::string();
    }
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}
