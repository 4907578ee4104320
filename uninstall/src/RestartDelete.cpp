#include "uninstall/RestartDelete.h"

#include "sys/Files.h"
#include "sys/System.h"
#include "uninstall/IniFile.h"

#include <array>

namespace {
constexpr DWORD PathBufferSize = 300;
}  // namespace

bool IsNtFamily() { return (GetVersion() & 0x80000000u) == 0; }

std::string RenameListFile() {
    std::array<char, PathBufferSize> folder{};
    const UINT length = GetWindowsDirectory(folder.data(), PathBufferSize);
    if (length == 0 || length >= PathBufferSize) {
        return {};
    }
    return std::string(folder.data(), length) + "/WININIT.INI";
}

bool ScheduleDeleteAtRestart(const std::string& path) {
    std::array<char, PathBufferSize> shortPath{};
    const DWORD length = GetShortPathName(path, shortPath.data(), PathBufferSize);
    // A path that cannot be converted names nothing to delete; an empty line would not help.
    if (length == 0 || length >= PathBufferSize) {
        return false;
    }
    const std::string target(shortPath.data(), length);
    if (IsNtFamily()) {
        MoveFileEx(target, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        return true;
    }
    const std::string list = RenameListFile();
    return !list.empty() && AddIniEntry("Rename", "NUL", target, list);
}
