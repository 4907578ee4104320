#pragma once
// The in-process modules activation has loaded, each once, by path. A module leaves the table
// only when its DllCanUnloadNow answers S_OK; one without that entry point stays loaded.
#include <mutex>
#include <string>
#include <vector>
#include "com/Activation.h"
#include "sys/Types.h"

class ServerModuleTable {
public:
    struct Module {
        std::string path;
        HMODULE handle = nullptr;
        DllGetClassObjectFn* getClassObject = nullptr;
        DllCanUnloadNowFn* canUnloadNow = nullptr;
    };

    // The process's table. Never destroyed: unloading modules while the process exits would run
    // their code after the objects they rely on are gone.
    static ServerModuleTable& Instance();

    // Asks the module at `path` (loaded now if it is not yet) for its class object. `what` names
    // the class for messages. The table stays locked meanwhile, so no other thread unloads the
    // module under the call; the lock is recursive for modules that activate classes themselves.
    HRESULT GetClassObject(const std::string& path, const std::string& what, const CLSID& clsid,
                           const IID& iid, void** object);
    void FreeUnused();
    std::size_t Count() const;

private:
    ServerModuleTable() = default;
    HRESULT Load(const std::string& path, const std::string& what, Module* module);

    mutable std::recursive_mutex m_mutex;
    std::vector<Module> m_modules;
};
