#pragma once
// The modules this process knows by handle: the program itself and every module loaded through
// LoadLibrary or met through ModuleFromAddress. A handle is valid while its entry lives, so a
// freed or made-up handle is refused instead of followed. An entry lives while its module is
// mapped, not only while LoadLibrary references are left: the loader keeps some modules after
// their last dlclose (those with unique symbols, those another module depends on), and their
// statics keep the handle they were given at load.
#include "sys/Types.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

struct ModuleImpl {
    void* handle = nullptr;  // the dynamic loader's handle
    std::string path;
    int loads = 0;  // LoadLibrary calls not yet matched by FreeLibrary
};

class ModuleTable {
public:
    static ModuleTable& instance();

    HMODULE program();

    // Takes over one loader reference of `handle` from a LoadLibrary call.
    HMODULE addLoad(void* handle);

    // The entry for a module already loaded, without a reference of its own.
    HMODULE adopt(void* handle);

    // Gives back one LoadLibrary reference; false for an unknown handle or one with none left.
    bool release(HMODULE module);

    bool isKnown(HMODULE module);

private:
    ModuleTable();
    using Entries = std::map<void*, std::unique_ptr<ModuleImpl>>;
    HMODULE entryFor(void* handle);
    Entries::iterator find(HMODULE module);
    void dropUnmapped();

    std::mutex m_mutex;
    ModuleImpl m_program;
    Entries m_modules;
    unsigned long m_lookups = 0;  // entries handed out, so a drop can tell it raced with one
};
