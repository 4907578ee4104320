// The test module's entry points: its class served by a ClassFactory, registration of the class,
// its ProgID and the type library it carries as resource TYPELIB 1.
#include "ComTest.h"
#include "ComTestIds.h"
#include "com/ClassFactory.h"
#include "com/TypeInfo.h"
#include "registry/Registry.h"
#include "sys/Files.h"
#include "sys/Module.h"

#include <utility>
#include <vector>

namespace {

ComModule g_module;

std::string ModulePath() {
    char buffer[4096];
    const DWORD size = GetModuleFileName(ModuleFromAddress(&g_module), buffer, sizeof buffer);
    return std::string(buffer, size);
}

std::string ClassKey() { return "CLSID\\" + GuidToString(ClsidComTest()); }

bool SetDefault(const std::string& key, const std::string& value) {
    RegKey created;
    return RegCreateKeyEx(HKEY_CLASSES_ROOT, key, KEY_WRITE, created.out()) == static_cast<LONG>(ERROR_SUCCESS) &&
           RegSetString(created.get(), "", value) == static_cast<LONG>(ERROR_SUCCESS);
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

HRESULT DllCanUnloadNow() { return g_module.CanUnloadNow(); }

HRESULT DllRegisterServer() {
    const std::string path = ModulePath();
    if (const HRESULT hr = RegisterTypeLibrary(path); FAILED(hr)) {
        return hr;
    }
    const std::vector<std::pair<std::string, std::string>> entries = {
        {ClassKey(), "Pav COM Test Object"},
        {ClassKey() + "\\InprocServer32", path},
        {ClassKey() + "\\ProgID", kComTestProgId},
        {kComTestProgId, "Pav COM Test Object"},
        {std::string(kComTestProgId) + "\\CLSID", GuidToString(ClsidComTest())},
    };
    for (const auto& [key, value] : entries) {
        if (!SetDefault(key, value)) {
            return SELFREG_E_CLASS;
        }
    }
    return S_OK;
}

HRESULT DllUnregisterServer() {
    if (FAILED(UnRegisterTypeLib(LibidComTest(), 1, 0, 0x0409))) {
        return SELFREG_E_TYPELIB;
    }
    for (const std::string& key : {ClassKey(), std::string(kComTestProgId)}) {
        const LONG rc = RegDeleteTree(HKEY_CLASSES_ROOT, key);
        if (rc != static_cast<LONG>(ERROR_SUCCESS) && rc != static_cast<LONG>(ERROR_FILE_NOT_FOUND)) {
            return SELFREG_E_CLASS;
        }
    }
    return S_OK;
}

}  // extern "C"
