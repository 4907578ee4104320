#pragma once
// Registry entries in the test's own registry, as the install step writes them.
#include <string>
#include "registry/Registry.h"

inline const std::string InstalledProgramsKey = "Software\\Quendrix Install\\Installed Programs";
inline const std::string UninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

inline void CreateKey(const std::string& path) {
    RegKey key;
    RegCreateKeyEx(HKEY_LOCAL_MACHINE, path, KEY_ALL_ACCESS, key.Out());
}

inline bool KeyExists(const std::string& path) {
    RegKey key;
    return RegOpenKeyEx(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE, key.Out()) == ERROR_SUCCESS;
}

// Both entries of `program` and of a neighbour that must survive.
inline void CreateProgramEntries(const std::string& program) {
    for (const std::string& parent : {InstalledProgramsKey, UninstallKey}) {
        CreateKey(parent + "\\" + program);
        CreateKey(parent + "\\Neighbour");
    }
}

inline void DeleteProgramEntries(const std::string& program) {
    for (const std::string& parent : {InstalledProgramsKey, UninstallKey}) {
        RegDeleteTree(HKEY_LOCAL_MACHINE, parent + "\\" + program);
        RegDeleteTree(HKEY_LOCAL_MACHINE, parent + "\\Neighbour");
    }
}
