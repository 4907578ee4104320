#include "forms/Settings.h"

#include "forms/Err.h"
#include "registry/Registry.h"
#include "sys/Errors.h"

namespace forms {
namespace {

void CheckAddress(const std::string& application, const std::string& section, const std::string& key) {
    if (application.empty() || section.empty() || key.empty()) {
        Err::Raise(vbErrInvalidProcedureCall);
    }
}

[[noreturn]] void RaiseRegistryFailure() {
    Err::Raise(vbErrInvalidProcedureCall, GetLastErrorText());
}

}  // namespace

std::string SettingsKeyPath(const std::string& application, const std::string& section) {
    return "Software\\VB and VBA Program Settings\\" + application + "\\" + section;
}

std::string GetSetting(const std::string& application, const std::string& section, const std::string& key,
                       const std::string& defaultValue) {
    CheckAddress(application, section, key);
    RegKey sectionKey;
    const LONG opened = RegOpenKeyEx(HKEY_CURRENT_USER, SettingsKeyPath(application, section), 0,
                                     KEY_QUERY_VALUE, sectionKey.Out());
    if (opened == static_cast<LONG>(ERROR_FILE_NOT_FOUND)) {
        return defaultValue;
    }
    if (opened != static_cast<LONG>(ERROR_SUCCESS)) {
        RaiseRegistryFailure();
    }
    std::string value;
    const LONG queried = RegQueryString(sectionKey.Get(), key, &value);
    if (queried == static_cast<LONG>(ERROR_SUCCESS)) {
        return value;
    }
    if (queried == static_cast<LONG>(ERROR_FILE_NOT_FOUND)) {
        return defaultValue;
    }
    RaiseRegistryFailure();
}

void SaveSetting(const std::string& application, const std::string& section, const std::string& key,
                 const std::string& value) {
    CheckAddress(application, section, key);
    RegKey sectionKey;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, SettingsKeyPath(application, section), KEY_SET_VALUE,
                       sectionKey.Out()) != static_cast<LONG>(ERROR_SUCCESS) ||
        RegSetString(sectionKey.Get(), key, value) != static_cast<LONG>(ERROR_SUCCESS)) {
        RaiseRegistryFailure();
    }
}

void DeleteSetting(const std::string& application, const std::string& section, const std::string& key) {
    CheckAddress(application, section, key);
    RegKey sectionKey;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, SettingsKeyPath(application, section), 0, KEY_SET_VALUE,
                     sectionKey.Out()) != static_cast<LONG>(ERROR_SUCCESS) ||
        RegDeleteValue(sectionKey.Get(), key) != static_cast<LONG>(ERROR_SUCCESS)) {
        RaiseRegistryFailure();
    }
}

}  // namespace forms
