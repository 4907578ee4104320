#pragma once
// Class activation: a class is found in HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32 (default
// value: the module's path), its module loaded once, its factory asked through the module's
// DllGetClassObject; idle modules are unloaded through DllCanUnloadNow.
#include <string>
#include "com/Unknown.h"

#pragma GCC visibility push(default)

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_ALL = 0x17;

struct IClassFactory : IUnknown {
    static const IID& iid();
    virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) = 0;
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

// Entry points of an in-process module, with C linkage.
using DllGetClassObjectFn = HRESULT(const CLSID& clsid, const IID& iid, void** object);
using DllCanUnloadNowFn = HRESULT();
using DllRegisterServerFn = HRESULT();
using DllUnregisterServerFn = HRESULT();

HRESULT CoInitialize(void* reserved);
void CoUninitialize();

// Results: REGDB_E_CLASSNOTREG (no such class), CO_E_DLLNOTFOUND (the module's file is missing or
// does not load), CO_E_ERRORINDLL (no DllGetClassObject), CLASS_E_CLASSNOTAVAILABLE, or the
// factory's own result. *object is null on every failure; GetLastErrorText() names the class and
// the module concerned.
HRESULT CoGetClassObject(const CLSID& clsid, DWORD context, void* reserved, const IID& iid, void** object);
HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, DWORD context, const IID& iid, void** object);
template <class I>
HRESULT CoCreateInstanceAs(const CLSID& clsid, ComPtr<I>* result) {
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, I::iid(), result->put_void());
}

// HKEY_CLASSES_ROOT\PROGID\CLSID; a braced class identifier is accepted as well.
// CO_E_CLASSSTRING when unknown.
HRESULT CLSIDFromProgID(const std::string& progId, CLSID* clsid);
HRESULT ProgIDFromCLSID(const CLSID& clsid, std::string* progId);

// Unloads every loaded module whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();
// Number of in-process modules currently loaded by activation (for tests and tools).
std::size_t CoLoadedModuleCount();

#pragma GCC visibility pop
