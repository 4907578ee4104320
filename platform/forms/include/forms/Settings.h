#pragma once
// Per-user settings, kept as REG_SZ values in the registry under
// HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<application>\<section>, value <key>.
#include <string>

namespace forms {

// The stored text, or `defaultValue` when the application, section or key is not there. An
// empty application, section or key raises 5; a registry that cannot be read raises 5 with the
// registry's reason as description.
std::string GetSetting(const std::string& application, const std::string& section, const std::string& key,
                       const std::string& defaultValue = {});
// Creates the keys as needed. Failures raise 5 as above.
void SaveSetting(const std::string& application, const std::string& section, const std::string& key,
                 const std::string& value);
// Removes the value (a missing one raises 5, as the runtime does).
void DeleteSetting(const std::string& application, const std::string& section, const std::string& key);

// "Software\VB and VBA Program Settings\<application>\<section>".
std::string SettingsKeyPath(const std::string& application, const std::string& section);

}  // namespace forms
