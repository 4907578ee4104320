/*
 * Keeps a process-wide list of control modules, which each one joins in its constructor and leaves
 * in its destructor, and finds the one whose handle equals the current resource handle.
 */
#include "afx/ControlModule.h"

#include "afx/AfxModule.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<COleControlModule*>& Modules() {
    // Allocated on first use and not deleted, so a module destroyed during program exit still
    // finds a live list.
    static auto* modules = new std::vector<COleControlModule*>;
    return *modules;
}

}  // namespace

COleControlModule::COleControlModule() : m_hInstance(ModuleFromAddress(this)) {
    Modules().push_back(this);
}

COleControlModule::~COleControlModule() {
    auto& modules = Modules();
    modules.erase(std::remove(modules.begin(), modules.end(), this), modules.end());
}

// The framework needs nothing set up per module: its state is created on first use.
BOOL COleControlModule::InitInstance() {
    return TRUE;
}

int COleControlModule::ExitInstance() {
    return 0;
}

COleControlModule* AfxGetControlModule() {
    const HMODULE current = AfxGetResourceHandle();
    for (COleControlModule* module : Modules()) {
        if (module->m_hInstance == current) {
            return module;
        }
    }
    return nullptr;
}
