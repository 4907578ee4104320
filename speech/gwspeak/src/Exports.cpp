// The module's four entry points: registration of "GWSpeak.Speak" and its class factory.
#include "SpeakObject.h"

#include "com/ClassFactory.h"
#include "registry/Registry.h"
#include "sys/Files.h"
#include "sys/Module.h"

#include <string>

namespace {

ComModule g_module;

std::string modulePath() {
    char path[4096];
    const DWORD length = GetModuleFileName(ModuleFromAddress(&g_module), path, sizeof(path));
    return std::string(path, length);
}

LONG setDefault(const std::string& key, const std::string& value) {
    RegKey opened;
    LONG rc = RegCreateKeyEx(HKEY_CLASSES_ROOT, key, KEY_WRITE, opened.out());
    if (rc == ERROR_SUCCESS) {
        rc = RegSetString(opened.get(), "", value);
    }
    return rc;
}

}  // namespace

#define PAV_EXPORT extern "C" __attribute__((visibility("default")))

PAV_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** object) {
    return ClassFactory::Serve(g_module, clsid, iid, object, {{SpeakObject::clsid(), &SpeakObject::Create}});
}

PAV_EXPORT HRESULT DllCanUnloadNow() {
    // Speech may still be playing from the synthesiser's thread after the last object went away.
    return S_FALSE;
}

PAV_EXPORT HRESULT DllRegisterServer() {
    const std::string clsid = GuidToString(SpeakObject::clsid());
    const std::string path = modulePath();
    const bool ok = !path.empty() &&
                    setDefault("CLSID\\" + clsid, "Speech object") == ERROR_SUCCESS &&
                    setDefault("CLSID\\" + clsid + "\\InprocServer32", path) == ERROR_SUCCESS &&
                    setDefault("CLSID\\" + clsid + "\\ProgID", SpeakObject::progId) == ERROR_SUCCESS &&
                    setDefault(std::string(SpeakObject::progId) + "\\CLSID", clsid) == ERROR_SUCCESS;
    return ok ? S_OK : SELFREG_E_CLASS;
}

PAV_EXPORT HRESULT DllUnregisterServer() {
    const LONG a = RegDeleteTree(HKEY_CLASSES_ROOT, "CLSID\\" + GuidToString(SpeakObject::clsid()));
    const LONG b = RegDeleteTree(HKEY_CLASSES_ROOT, SpeakObject::progId);
    const auto gone = [](LONG rc) { return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND; };
    return gone(a) && gone(b) ? S_OK : SELFREG_E_CLASS;
}
