#include "com/Activation.h"

#include "ComError.h"
#include "ServerModuleTable.h"
#include "com/ClassRegistration.h"
#include "registry/Registry.h"
#include "sys/Errors.h"

namespace {

thread_local int t_initCount = 0;

std::string ClassText(const CLSID& clsid) {
    return "class " + GuidToString(clsid);
}

bool IsMissing(LONG rc) {
    return rc == static_cast<LONG>(ERROR_FILE_NOT_FOUND);
}

// Only a missing key means "not registered"; any other failure is the registry's own, told as it is.
HRESULT RegistryFailure(LONG rc, const std::string& what, const std::string& key) {
    if (!IsMissing(rc)) {
        return ComError(REGDB_E_READREGDB, what + ": the registry cannot be read: " + GetLastErrorText());
    }
    return ComError(REGDB_E_CLASSNOTREG, what + " is not registered (no HKEY_CLASSES_ROOT\\" + key + ")");
}

// The default value of HKEY_CLASSES_ROOT\`key`, read in one look at the registry.
LONG ReadClassesValue(const std::string& key, std::string* value) {
    return RegGetString(HKEY_CLASSES_ROOT, key, "", value);
}

}  // namespace

HRESULT CoInitialize(void* /*reserved*/) {
    return t_initCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    if (t_initCount > 0 && --t_initCount == 0) {
        CoFreeUnusedLibraries();
    }
}

HRESULT CoGetClassObject(const CLSID& clsid, DWORD context, void* /*reserved*/, const IID& iid,
                         void** object) {
    if (!object) {
        return E_POINTER;
    }
    *object = nullptr;
    const std::string what = ClassText(clsid);
    if (!(context & CLSCTX_INPROC_SERVER)) {
        return ComError(REGDB_E_CLASSNOTREG, what + ": only in-process servers are available");
    }
    const std::string key = ClassServerKey(clsid);
    std::string path;
    const LONG rc = ReadClassServerPath(clsid, &path);
    if (rc != static_cast<LONG>(ERROR_SUCCESS)) {
        return RegistryFailure(rc, what, key);
    }
    if (path.empty()) {
        return ComError(REGDB_E_CLASSNOTREG, what + ": HKEY_CLASSES_ROOT\\" + key + " names no module");
    }
    const HRESULT hr = ServerModuleTable::Instance().GetClassObject(path, what, clsid, iid, object);
    if (FAILED(hr)) {
        *object = nullptr;
        if (hr != CO_E_DLLNOTFOUND && hr != CO_E_ERRORINDLL) {
            return ComError(hr, what + ": module " + path + " does not provide it");
        }
        return hr;
    }
    if (!*object) {
        return ComError(E_UNEXPECTED, what + ": module " + path + " answered success without an object");
    }
    return S_OK;
}

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, DWORD context, const IID& iid, void** object) {
    if (!object) {
        return E_POINTER;
    }
    *object = nullptr;
    ComPtr<IClassFactory> factory;
    const HRESULT got = CoGetClassObject(clsid, context, nullptr, IClassFactory::iid(), factory.put_void());
    if (FAILED(got)) {
        return got;
    }
    const HRESULT hr = factory->CreateInstance(outer, iid, object);
    if (FAILED(hr)) {
        *object = nullptr;
        return ComError(hr, ClassText(clsid) + ": the class factory could not create the object");
    }
    if (!*object) {
        return ComError(E_UNEXPECTED,
                        ClassText(clsid) + ": the class factory answered success without an object");
    }
    return S_OK;
}

HRESULT CLSIDFromProgID(const std::string& progId, CLSID* clsid) {
    if (!clsid) {
        return E_POINTER;
    }
    *clsid = GUID_NULL;
    if (const auto braced = GuidFromString(progId)) {
        *clsid = *braced;
        return S_OK;
    }
    std::string text;
    const LONG rc = progId.empty() ? static_cast<LONG>(ERROR_FILE_NOT_FOUND)
                                   : ReadClassesValue(progId + "\\CLSID", &text);
    if (rc != static_cast<LONG>(ERROR_SUCCESS)) {
        if (!IsMissing(rc)) {
            return ComError(REGDB_E_READREGDB,
                            "ProgID \"" + progId + "\": the registry cannot be read: " + GetLastErrorText());
        }
        return ComError(CO_E_CLASSSTRING, "ProgID \"" + progId + "\" is not registered");
    }
    const auto guid = GuidFromString(text);
    if (!guid) {
        return ComError(CO_E_CLASSSTRING,
                        "ProgID \"" + progId + "\" names a malformed class identifier \"" + text + "\"");
    }
    *clsid = *guid;
    return S_OK;
}

HRESULT ProgIDFromCLSID(const CLSID& clsid, std::string* progId) {
    if (!progId) {
        return E_POINTER;
    }
    progId->clear();
    const std::string key = ClassProgIdKey(clsid);
    const LONG rc = ReadClassesValue(key, progId);
    if (rc != static_cast<LONG>(ERROR_SUCCESS) && !IsMissing(rc)) {
        return RegistryFailure(rc, ClassText(clsid), key);
    }
    if (rc != static_cast<LONG>(ERROR_SUCCESS) || progId->empty()) {
        return ComError(REGDB_E_CLASSNOTREG,
                        ClassText(clsid) + " has no ProgID (no HKEY_CLASSES_ROOT\\" + key + ")");
    }
    return S_OK;
}

void CoFreeUnusedLibraries() {
    ServerModuleTable::Instance().FreeUnused();
}

std::size_t CoLoadedModuleCount() {
    return ServerModuleTable::Instance().Count();
}
