#pragma once
// A listed module that registers itself (it exports DllUnregisterServer, as the install's
// component modules do) takes its registration with it: it is loaded before its file is deleted,
// while the libraries it needs are still in place, and asked to unregister only once its file is
// gone, so that a module kept because it is in use keeps its registration for the next run.
// Such modules are therefore listed before the libraries they need.
#include "sys/Types.h"
#include "uninstall/FolderChain.h"

#include <string>

class SelfRegisteredModule {
public:
    // Loads `entry` when it is a module (a name ending in ".so", reached without following a
    // link) that exports DllUnregisterServer; otherwise holds nothing.
    SelfRegisteredModule(const std::string& entry, FolderChain& folders);
    SelfRegisteredModule(const SelfRegisteredModule&) = delete;
    SelfRegisteredModule& operator=(const SelfRegisteredModule&) = delete;
    ~SelfRegisteredModule();

    // Removes the module's registration; its failure leaves nothing to do, as the file is gone.
    void Unregister();

private:
    HMODULE m_module = nullptr;
};
