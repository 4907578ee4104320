// The module's four entry points: registration of "GWSpeak.Speak" and its class factory.
#include "SpeakObject.h"

#include "com/ClassFactory.h"
#include "com/ClassRegistration.h"
#include "com/Guarded.h"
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

}  // namespace

#define PAV_EXPORT extern "C" __attribute__((visibility("default")))

PAV_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** object) {
    return GuardedCall([&] {
        return ClassFactory::Serve(g_module, clsid, iid, object,
                                   {{SpeakObject::clsid(), &SpeakObject::Create}});
    });
}

PAV_EXPORT HRESULT DllCanUnloadNow() {
    // Speech may still be playing from the synthesiser's thread after the last object went away.
    return S_FALSE;
}

PAV_EXPORT HRESULT DllRegisterServer() {
    return GuardedCall([] {
        const std::string path = modulePath();
        const bool ok =
            !path.empty() && RegisterClassServer({SpeakObject::clsid(), "Speech object", path,
                                                  SpeakObject::progId, ThreadingModel::Unspecified});
        return ok ? S_OK : SELFREG_E_CLASS;
    });
}

PAV_EXPORT HRESULT DllUnregisterServer() {
    return GuardedCall([] {
        return UnregisterClassServer(SpeakObject::clsid(), SpeakObject::progId) ? S_OK : SELFREG_E_CLASS;
    });
}
