#include "ModuleTable.h"

#include "sys/Files.h"

#include <dlfcn.h>
#include <link.h>

namespace {

std::string LoadedPath(void* handle) {
    link_map* map = nullptr;
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr) {
        return std::string();
    }
    return map->l_name;
}

}  // namespace

ModuleTable& ModuleTable::instance() {
    // Never destroyed: modules' own destructors may still ask for handles while the process ends.
    static ModuleTable* const table = new ModuleTable;
    return *table;
}

ModuleTable::ModuleTable() {
    m_program.handle = ::dlopen(nullptr, RTLD_NOW);
    m_program.path = ProgramPath();
}

HMODULE ModuleTable::program() {
    return &m_program;
}

HMODULE ModuleTable::entryFor(void* handle) {
    if (handle == m_program.handle) {
        return &m_program;
    }
    auto& entry = m_modules[handle];
    if (!entry) {
        entry = std::make_unique<ModuleImpl>();
        entry->handle = handle;
        entry->path = LoadedPath(handle);
    }
    return entry.get();
}

HMODULE ModuleTable::addLoad(void* handle) {
    HMODULE module = nullptr;
    {
        std::lock_guard lock(m_mutex);
        module = entryFor(handle);
        if (module != &m_program) {
            ++module->loads;
            return module;
        }
    }
    // The program itself holds no count of its own.
    ::dlclose(handle);
    return module;
}

HMODULE ModuleTable::adopt(void* handle) {
    std::lock_guard lock(m_mutex);
    return entryFor(handle);
}

// Found by the entry's address, never by reading through a handle that may be made up.
ModuleTable::Entries::iterator ModuleTable::find(HMODULE module) {
    for (auto it = m_modules.begin(); it != m_modules.end(); ++it) {
        if (it->second.get() == module) {
            return it;
        }
    }
    return m_modules.end();
}

bool ModuleTable::release(HMODULE module) {
    void* handle = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (module == &m_program) {
            return true;
        }
        auto it = find(module);
        if (it == m_modules.end() || module->loads == 0) {
            return false;
        }
        handle = module->handle;
        if (--module->loads == 0) {
            m_modules.erase(it);
        }
    }
    // Outside the lock: unloading runs the module's destructors, which may ask for handles.
    ::dlclose(handle);
    return true;
}

bool ModuleTable::isKnown(HMODULE module) {
    std::lock_guard lock(m_mutex);
    if (module == &m_program) {
        return true;
    }
    return find(module) != m_modules.end();
}
