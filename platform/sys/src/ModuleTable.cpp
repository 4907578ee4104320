#include "ModuleTable.h"

#include "sys/Files.h"

#include <dlfcn.h>
#include <link.h>
#include <vector>

namespace {

std::string LoadedPath(void* handle) {
    link_map* map = nullptr;
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr) {
        return std::string();
    }
    return map->l_name;
}

// Whether the loader still has the module of `handle` mapped under `path`. Asked by name, since a
// handle whose module is gone must not be followed.
bool StillMapped(const std::string& path, void* handle) {
    if (path.empty()) {
        return true;
    }
    void* current = ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (current == nullptr) {
        ::dlerror();
        return false;
    }
    ::dlclose(current);
    return current == handle;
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
    ++m_lookups;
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
    bool last = false;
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
        last = --module->loads == 0;
    }
    // Outside the lock: unloading runs the module's destructors, which may ask for handles.
    ::dlclose(handle);
    if (last) {
        dropUnmapped();
    }
    return true;
}

// Drops the entries without LoadLibrary references whose module the loader no longer has: the one
// just freed, and any that went with it. The loader is asked outside the lock, as its dlclose may
// run a module's destructors; a load or lookup meanwhile leaves every entry for the next time.
void ModuleTable::dropUnmapped() {
    std::vector<ModuleImpl> idle;
    unsigned long lookups = 0;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [handle, entry] : m_modules) {
            if (entry->loads == 0) {
                idle.push_back(*entry);
            }
        }
        lookups = m_lookups;
    }
    std::erase_if(idle, [](const ModuleImpl& entry) { return StillMapped(entry.path, entry.handle); });
    std::lock_guard lock(m_mutex);
    if (lookups != m_lookups) {
        return;
    }
    for (const ModuleImpl& gone : idle) {
        const auto it = m_modules.find(gone.handle);
        if (it != m_modules.end() && it->second->loads == 0) {
            m_modules.erase(it);
        }
    }
}

bool ModuleTable::isKnown(HMODULE module) {
    std::lock_guard lock(m_mutex);
    if (module == &m_program) {
        return true;
    }
    return find(module) != m_modules.end();
}
