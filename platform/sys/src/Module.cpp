#include "sys/Module.h"

#include "ModuleImage.h"
#include "ModuleTable.h"
#include "sys/Errors.h"
#include "sys/Files.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <algorithm>
#include <cstddef>
#include <cctype>
#include <string>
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
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string LoaderMessage() {
    const char* message = ::dlerror();
    return message != nullptr ? std::string(message) : std::string("unknown reason");
}

// Why a load failed: the code for the last error and the sentence after the module's name.
struct LoadFailure {
    DWORD code = ERROR_MOD_NOT_FOUND;
    std::string reason;
};

// A file named by path is checked before the loader maps it, so that a damaged module fails to
// load instead of killing the process.
void* OpenFile(const std::string& path, LoadFailure& failure) {
    if (auto fault = ModuleImageFault(path)) {
        failure = {ERROR_BAD_EXE_FORMAT, path + " is not a whole loadable module: " + *fault};
        return nullptr;
    }
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        failure = {ERROR_MOD_NOT_FOUND, LoaderMessage()};
    }
    return handle;
}

// The folders the system's loader would search for a module loaded from here, in its order:
// LD_LIBRARY_PATH, this library's run path, the system's folders. An empty entry comes back as
// "./", the current folder.
std::vector<std::string> LoaderFolders() {
    Dl_info info{};
    link_map* self = nullptr;
    static const int anchor = 0;
    std::vector<std::string> folders;
    if (::dladdr1(&anchor, &info, reinterpret_cast<void**>(&self), RTLD_DL_LINKMAP) == 0 || self == nullptr) {
        return folders;
    }
    Dl_serinfo size{};
    if (::dlinfo(self, RTLD_DI_SERINFOSIZE, &size) != 0) {
        return folders;
    }
    std::vector<std::max_align_t> storage(size.dls_size / sizeof(std::max_align_t) + 1);
    auto* list = reinterpret_cast<Dl_serinfo*>(storage.data());
    *list = size;
    if (::dlinfo(self, RTLD_DI_SERINFOSIZE, list) != 0 || ::dlinfo(self, RTLD_DI_SERINFO, list) != 0) {
        return folders;
    }
    for (unsigned int i = 0; i < list->dls_cnt; ++i) {
        std::string folder = list->dls_serpath[i].dls_name;
        while (folder.size() > 1 && folder.back() == '/') {
            folder.pop_back();
        }
        folders.push_back(folder);
    }
    return folders;
}

// Tries the program's folder first, then the loader's folders, each only where no user but the
// caller and root can put a module: a relative or empty entry (the current folder), a folder
// others may write or another user owns is skipped. The loader itself is asked last, for the
// modules only its cache knows, and only when it would look in no skipped folder on the way. A
// file that exists but does not load (damaged, a missing dependency, an unresolved symbol) is the
// reason worth reporting.
void* OpenBySearch(const std::string& name, LoadFailure& failure) {
    const std::vector<std::string> forms = Spellings(name);
    std::vector<std::string> folders = LoaderFolders();
    const std::string program = ProgramFolder();
    if (!program.empty()) {
        folders.insert(folders.begin(), program);
    }
    bool explained = false;
    bool skipped = false;
    for (const std::string& folder : folders) {
        if (!IsTrustedFolder(folder, StickyFolder::Refused)) {
            skipped = skipped || folder != program;
            continue;
        }
        for (const std::string& form : forms) {
            const std::string path = folder + "/" + form;
            if (IsFile(path)) {
                if (void* handle = OpenFile(path, failure)) {
                    return handle;
                }
                explained = true;
            }
        }
    }
    if (skipped) {
        if (!explained) {
            failure = {ERROR_MOD_NOT_FOUND,
                       "not found in a folder that only its owner and root can change (the library "
                       "search path names one that others can)"};
        }
        return nullptr;
    }
    for (const std::string& form : forms) {
        if (void* handle = ::dlopen(form.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            return handle;
        }
        const std::string message = LoaderMessage();
        if (!explained) {
            failure = {ERROR_MOD_NOT_FOUND, message};
            explained = true;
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
    LoadFailure failure;
    if (name.find('/') != std::string::npos && name.front() != '/') {
        // A relative path is a search of the current folder.
        SetLastErrorText(ERROR_MOD_NOT_FOUND, "The module " + name + " could not be loaded: its path is relative.");
        return nullptr;
    }
    void* handle =
        name.find('/') != std::string::npos ? OpenFile(name, failure) : OpenBySearch(name, failure);
    if (handle == nullptr) {
        SetLastErrorText(failure.code, "The module " + name + " could not be loaded: " + failure.reason);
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
        const std::string folder = ProgramFolder();
        for (const std::string& form : Spellings(given)) {
            if (!folder.empty()) {
                candidates.push_back(folder + "/" + form);
            }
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
        SetLastErrorText(ERROR_MOD_NOT_FOUND,
                         "The module " + std::string(map->l_name) + ": " + LoaderMessage());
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
