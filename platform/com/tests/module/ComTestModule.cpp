// The test module's entry points: its class served by a ClassFactory, registration of the class,
// its ProgID and the type library it carries as resource TYPELIB 1.
#include "ComTest.h"
#include "ComTestIds.h"
#include "com/ClassFactory.h"
#include "com/ClassRegistration.h"
#include "com/TypeInfo.h"
#include "sys/Files.h"
#include "sys/Module.h"

namespace {

ComModule g_module;

std::string ModulePath() {
    char buffer[4096];
    const DWORD size = GetModuleFileName(ModuleFromAddress(&g_module), buffer, sizeof buffer);
    return std::string(buffer, size);
}

HRESULT RegisterTypeLibrary(const std::string& path) {
    ComPtr<ITypeLib> lib;
    if (FAILED(LoadTypeLibFromModule(path, 1, lib.put())) || FAILED(RegisterTypeLib(lib.get(), path, ""))) {
        return SELFREG_E_TYPELIB;
    }
    return S_OK;
}

}  // namespace

extern "C" {

HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** object) {
    return ClassFactory::Serve(g_module, clsid, iid, object, {{ClsidComTest(), &ComTest::Create}});
}

HRESULT DllCanUnloadNow() {
    return g_module.CanUnloadNow();
}

HRESULT DllRegisterServer() {
    const std::string path = ModulePath();
    if (const HRESULT hr = RegisterTypeLibrary(path); FAILED(hr)) {
        return hr;
    }
    if (!RegisterClassServer(
            {ClsidComTest(), "Pav COM Test Object", path, kComTestProgId, ThreadingModel::Unspecified})) {
        return SELFREG_E_CLASS;
    }
    return S_OK;
}

HRESULT DllUnregisterServer() {
    if (FAILED(UnRegisterTypeLib(LibidComTest(), 1, 0, 0x0409))) {
        return SELFREG_E_TYPELIB;
    }
    if (!UnregisterClassServer(ClsidComTest(), kComTestProgId)) {
        return SELFREG_E_CLASS;
    }
    return S_OK;
}

}  // extern "C"
