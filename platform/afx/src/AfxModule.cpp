// The current module of the framework, and each module's live objects and locks.
#include "afx/AfxModule.h"

#include "com/ComModule.h"
#include "sys/Files.h"
#include "sys/Resources.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

thread_local HMODULE t_current = nullptr;

// The running program has two spellings (null, and its own handle); use one for lookups.
HMODULE Canonical(HMODULE module) {
    return module ? module : GetModuleHandle(nullptr);
}

struct ModuleCounts {
    std::mutex lock;
    std::map<HMODULE, std::unique_ptr<ComModule>> modules;
};

ModuleCounts& Counts() {
    // Never destroyed: objects of a module may outlive the framework's static destructors.
    static auto* counts = new ModuleCounts;
    return *counts;
}

}  // namespace

HMODULE AfxGetResourceHandle() {
    return t_current;
}

HINSTANCE AfxGetInstanceHandle() {
    return t_current;
}

std::string AfxGetModulePath(HMODULE module) {
    if (!module) {
        return ProgramPath();
    }
    std::string buffer(4096, '\0');
    const DWORD length = GetModuleFileName(module, buffer.data(), static_cast<DWORD>(buffer.size()));
    buffer.resize(length);
    return buffer;
}

AfxModuleStateScope::AfxModuleStateScope(HMODULE module) : m_previous(t_current) {
    // The program's own handle means "the program", which the framework spells null.
    t_current = (module && module == GetModuleHandle(nullptr)) ? nullptr : module;
}

AfxModuleStateScope::~AfxModuleStateScope() {
    t_current = m_previous;
}

ComModule& AfxGetComModule(HMODULE module) {
    ModuleCounts& counts = Counts();
    std::lock_guard guard(counts.lock);
    std::unique_ptr<ComModule>& slot = counts.modules[Canonical(module)];
    if (!slot) {
        slot = std::make_unique<ComModule>();
    }
    return *slot;
}

void AfxOleLockModule(HMODULE module) {
    AfxGetComModule(module).Lock();
}
void AfxOleUnlockModule(HMODULE module) {
    AfxGetComModule(module).Unlock();
}
long AfxOleLockCount(HMODULE module) {
    return AfxGetComModule(module).LockCount();
}
void AfxOleLockApp() {
    AfxOleLockModule(AfxGetResourceHandle());
}
void AfxOleUnlockApp() {
    AfxOleUnlockModule(AfxGetResourceHandle());
}

std::string AfxLoadString(UINT id) {
    return LoadString(AfxGetResourceHandle(), static_cast<int>(id));
}
