#include "ServerModuleTable.h"

#include "ComError.h"
#include "sys/Errors.h"
#include "sys/Module.h"

#include <sys/stat.h>
#include <algorithm>

ServerModuleTable& ServerModuleTable::Instance() {
    static ServerModuleTable* table = new ServerModuleTable;
    return *table;
}

HRESULT ServerModuleTable::GetClassObject(const std::string& path, const std::string& what,
                                          const CLSID& clsid, const IID& iid, void** object) {
    std::lock_guard lock(m_mutex);
    Module module;
    const HRESULT hr = Load(path, what, &module);
    if (FAILED(hr)) {
        return hr;
    }
    return module.getClassObject(clsid, iid, object);
}

HRESULT ServerModuleTable::Load(const std::string& path, const std::string& what, Module* module) {
    const auto loaded =
        std::find_if(m_modules.begin(), m_modules.end(), [&path](const Module& m) { return m.path == path; });
    if (loaded != m_modules.end()) {
        *module = *loaded;
        return S_OK;
    }
    struct stat info {};
    if (path.find('/') != std::string::npos && ::stat(path.c_str(), &info) != 0) {
        return ComError(CO_E_DLLNOTFOUND, what + ": module " + path + " not found");
    }
    Module m;
    m.path = path;
    m.handle = LoadLibrary(path);
    if (!m.handle) {
        return ComError(CO_E_DLLNOTFOUND,
                        what + ": module " + path + " does not load: " + GetLastErrorText());
    }
    m.getClassObject = GetProcAddressAs<DllGetClassObjectFn>(m.handle, "DllGetClassObject");
    if (!m.getClassObject) {
        FreeLibrary(m.handle);
        return ComError(CO_E_ERRORINDLL, what + ": module " + path + " has no entry point DllGetClassObject");
    }
    m.canUnloadNow = GetProcAddressAs<DllCanUnloadNowFn>(m.handle, "DllCanUnloadNow");
    m_modules.push_back(m);
    *module = m;
    return S_OK;
}

void ServerModuleTable::FreeUnused() {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_modules, [](const Module& m) {
        if (!m.canUnloadNow || m.canUnloadNow() != S_OK) {
            return false;
        }
        FreeLibrary(m.handle);
        return true;
    });
}

std::size_t ServerModuleTable::Count() const {
    std::lock_guard lock(m_mutex);
    return m_modules.size();
}
