#pragma once
// The uninstaller's view of its own file name: the real path with the file name's extension
// replaced by ".EXE" (added when the name has none), upper-cased. Used only for the name test;
// the file itself is always reached through its real path.
#include <string>
#include <string_view>

inline constexpr std::string_view InstalledUninstallerSuffix = "UNINSTALL.EXE";

std::string MakeOwnPath(const std::string& realPath);

// True for the installed uninstaller, which relocates itself before doing anything else.
bool IsInstalledUninstallerName(const std::string& ownPath);
