#include "uninstall/OwnPath.h"

#include "uninstall/PathText.h"

std::string MakeOwnPath(const std::string& realPath) {
    const std::string::size_type nameStart = realPath.rfind(PathSeparator);
    const std::string::size_type nameOffset = nameStart == std::string::npos ? 0 : nameStart + 1;
    const std::string::size_type dot = realPath.rfind('.');
    // The extension rule looks at the file name only; a "." in a folder name is no extension.
    const std::string stem =
        dot != std::string::npos && dot >= nameOffset ? realPath.substr(0, dot) : realPath;
    return ToUpperPath(stem + ".EXE");
}

bool IsInstalledUninstallerName(const std::string& ownPath) {
    return ownPath.size() >= InstalledUninstallerSuffix.size() &&
           std::string_view(ownPath).substr(ownPath.size() - InstalledUninstallerSuffix.size()) ==
               InstalledUninstallerSuffix;
}
