#include "com/ClassRegistration.h"

#include "registry/Registry.h"

namespace {

constexpr LONG kSuccess = static_cast<LONG>(ERROR_SUCCESS);

bool DeleteClassesTree(const std::string& path) {
    const LONG rc = RegDeleteTree(HKEY_CLASSES_ROOT, path);
    return rc == kSuccess || rc == static_cast<LONG>(ERROR_FILE_NOT_FOUND);
}

}  // namespace

std::string ClassKey(const CLSID& clsid) {
    return "CLSID\\" + GuidToString(clsid);
}
std::string ClassServerKey(const CLSID& clsid) {
    return ClassKey(clsid) + "\\InprocServer32";
}
std::string ClassProgIdKey(const CLSID& clsid) {
    return ClassKey(clsid) + "\\ProgID";
}

bool WriteClassesKey(const std::string& path, const RegistryValues& values) {
    RegKey key;
    if (RegCreateKeyEx(HKEY_CLASSES_ROOT, path, KEY_WRITE, key.Out()) != kSuccess) {
        return false;
    }
    for (const auto& [name, value] : values) {
        if (RegSetString(key.Get(), name, value) != kSuccess) {
            return false;
        }
    }
    return true;
}

bool RegisterClassServer(const ClassServer& server) {
    RegistryValues module{{"", server.modulePath}};
    if (server.threading == ThreadingModel::Apartment) {
        module.emplace_back("ThreadingModel", "Apartment");
    }
    if (!WriteClassesKey(ClassKey(server.clsid), {{"", server.name}}) ||
        !WriteClassesKey(ClassServerKey(server.clsid), module)) {
        return false;
    }
    return server.progId.empty() ||
           (WriteClassesKey(ClassProgIdKey(server.clsid), {{"", server.progId}}) &&
            WriteClassesKey(server.progId, {{"", server.name}}) &&
            WriteClassesKey(server.progId + "\\CLSID", {{"", GuidToString(server.clsid)}}));
}

bool UnregisterClassServer(const CLSID& clsid, const std::string& progId) {
    const bool classGone = DeleteClassesTree(ClassKey(clsid));
    const bool progIdGone = progId.empty() || DeleteClassesTree(progId);
    return classGone && progIdGone;
}

LONG ReadClassServerPath(const CLSID& clsid, std::string* path) {
    return RegGetString(HKEY_CLASSES_ROOT, ClassServerKey(clsid), "", path);
}
