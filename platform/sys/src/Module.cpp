#include "sys/Module.h"

#include "ModuleTable.h"
#include "sys/Errors.h"
#include "sys/Files.h"

#include <algorithm>
#include <cctype>
#include <dlfcn.h>
#include <link.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The spellings a module name is tried under, in order, without repeats.
std::vector<std::string> Spellings(const std::string& name) {
    std::vector<std::string> forms;
    const auto add = [&forms](const std::string& form) {
        if (std::find(forms.begin(), forms.end(), form) == forms.end()) {
            forms.push_back(form);
        }
    };
    for (const std::string& base : {name, LowerCase(name)}) {
        add(base);
        add(base + ".so");
        add("lib" + base + ".so");
    }
    return forms;
}

bool IsFile(const std::string& path) {
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string LoaderMessage() {
    const char* message = ::dlerror();
    return message != nullptr ? std::string(message) : std::string("unknown reason");
}

void* Open(const std::string& path) { return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }

// Tries the program's folder first, then the loader's own search path. A file that exists but
// does not load (a missing dependency, an unresolved symbol) is the reason worth reporting.
void* OpenBySearch(const std::string& name, std::string& reason) {
    const std::vector<std::string> forms = Spellings(name);
    const std::string folder = ProgramFolder();
    for (const std::string& form : forms) {
        const std::string path = folder + "/" + form;
        if (IsFile(path)) {
            if (void* handle = Open(path)) {
                return handle;
            }
            reason = LoaderMessage();
        }
    }
    for (const std::string& form : forms) {
        if (void* handle = Open(form)) {
            return handle;
        }
        const std::string message = LoaderMessage();
        if (reason.empty()) {
            reason = message;
        }
    }
    return nullptr;
}

}  // namespace

HMODULE LoadLibrary(const std::string& name) {
    if (name.empty()) {
        SetLastErrorText(ERROR_MOD_NOT_FOUND, "The module name is empty.");
        return nullptr;
    }
    std::string reason;
    void* handle = nullptr;
    if (name.find('/') != std::string::npos) {
        handle = Open(name);
        if (handle == nullptr) {
            reason = LoaderMessage();
        }
    } else {
        handle = OpenBySearch(name, reason);
    }
    if (handle == nullptr) {
        SetLastErrorText(ERROR_MOD_NOT_FOUND, "The module " + name + " could not be loaded: " + reason);
        return nullptr;
    }
    return ModuleTable::instance().addLoad(handle);
}

void* GetProcAddress(HMODULE module, const char* name) {
    ModuleTable& table = ModuleTable::instance();
    HMODULE target = module == nullptr ? table.program() : module;
    if (!table.isKnown(target)) {
        SetLastErrorText(ERROR_INVALID_HANDLE, "The module handle is not a loaded module.");
        return nullptr;
    }
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    ::dlerror();
    void* address = ::dlsym(target->handle, name);
    if (address == nullptr) {
        SetLastErrorText(ERROR_PROC_NOT_FOUND, "The entry point " + std::string(name) + " was not found in " +
                                                   target->path + ": " + LoaderMessage());
    }
    return address;
}

bool FreeLibrary(HMODULE module) {
    if (!ModuleTable::instance().release(module)) {
        SetLastErrorText(ERROR_INVALID_HANDLE, "The module handle is not a loaded module.");
        return false;
    }
    return true;
}

HMODULE GetModuleHandle(const char* name) {
    ModuleTable& table = ModuleTable::instance();
    if (name == nullptr) {
        return table.program();
    }
    const std::string given = name;
    std::vector<std::string> candidates;
    if (given.find('/') != std::string::npos) {
        candidates.push_back(given);
    } else {
        for (const std::string& form : Spellings(given)) {
            candidates.push_back(ProgramFolder() + "/" + form);
            candidates.push_back(form);
        }
    }
    for (const std::string& candidate : candidates) {
        // RTLD_NOLOAD finds a module already in the process and never loads one.
        if (void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
            ::dlclose(handle);
            return table.adopt(handle);
        }
    }
    ::dlerror();
    SetLastErrorText(ERROR_MOD_NOT_FOUND, "The module " + given + " is not loaded.");
    return nullptr;
}

HMODULE ModuleFromAddress(const void* address) {
    Dl_info info{};
    link_map* map = nullptr;
    if (address == nullptr ||
        ::dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || map == nullptr) {
        SetLastErrorText(ERROR_MOD_NOT_FOUND, "The address lies in no loaded module.");
        return nullptr;
    }
    ModuleTable& table = ModuleTable::instance();
    // The program's own entry has an empty name in the loader's list.
    if (map->l_name == nullptr || map->l_name[0] == '\0') {
        return table.program();
    }
    void* handle = ::dlopen(map->l_name, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) {
        SetLastErrorText(ERROR_MOD_NOT_FOUND, "The module " + std::string(map->l_name) + ": " + LoaderMessage());
        return nullptr;
    }
    ::dlclose(handle);
    return table.adopt(handle);
}

std::string ModulePath(HMODULE module) {
    ModuleTable& table = ModuleTable::instance();
    HMODULE target = module == nullptr ? table.program() : module;
    if (!table.isKnown(target)) {
        SetLastErrorText(ERROR_INVALID_HANDLE, "The module handle is not a loaded module.");
        return std::string();
    }
    return target->path;
}
