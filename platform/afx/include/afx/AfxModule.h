#pragma once
// Which module the framework works for at a given moment: its resources (dialogs, strings,
// bitmaps, type library), its factories and its count of live objects. A control module switches
// itself in at each exported entry point; every control and page switches in the module that
// created it at each call it receives, so resource lookups find that module's resources.
#include <string>
#include "sys/Module.h"
#include "sys/Types.h"

#pragma GCC visibility push(default)

// The current module; the running program when nothing is switched in.
HMODULE AfxGetResourceHandle();
HINSTANCE AfxGetInstanceHandle();
// The module's file path (the running program for null).
std::string AfxGetModulePath(HMODULE module);

// Switches `module` in for the lifetime of the scope (scopes nest).
class AfxModuleStateScope {
public:
    explicit AfxModuleStateScope(HMODULE module);
    ~AfxModuleStateScope();
    AfxModuleStateScope(const AfxModuleStateScope&) = delete;
    AfxModuleStateScope& operator=(const AfxModuleStateScope&) = delete;

private:
    HMODULE m_previous;
};

// The module that holds the code of the function where it is written. The anchor is a static
// of that function, so its address lies in the calling module even when the framework is a
// shared library used by several modules.
#define AFX_MANAGE_STATE_THIS_MODULE()     \
    static const char afxModuleAnchor = 0; \
    AfxModuleStateScope afxModuleScope(ModuleFromAddress(&afxModuleAnchor))

// Live objects and locks of the current module, for AfxDllCanUnloadNow.
void AfxOleLockApp();
void AfxOleUnlockApp();
// Same, for a named module.
void AfxOleLockModule(HMODULE module);
void AfxOleUnlockModule(HMODULE module);
long AfxOleLockCount(HMODULE module);

// String table entry of the current module; empty when absent.
std::string AfxLoadString(UINT id);

class ComModule;
// The live-object count of `module`, for objects built on com's ComObject.
ComModule& AfxGetComModule(HMODULE module);

#pragma GCC visibility pop
