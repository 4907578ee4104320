#include "uninstall/RestartDelete.h"

#include "sys/Files.h"
#include "sys/System.h"
#include "uninstall/IniFile.h"

#include <vector>

namespace {

constexpr DWORD PathBufferSize = 300;

// A platform query into a buffer of the usual 300 bytes, asked again with the size it reports
// when that is too small: no path is too long to be listed. Empty when the query fails.
template <class Query>
std::string QueryText(Query query) {
    std::vector<char> buffer(PathBufferSize);
    DWORD length = query(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length >= buffer.size()) {
        buffer.resize(length);
        length = query(buffer.data(), static_cast<DWORD>(buffer.size()));
    }
    return length == 0 || length >= buffer.size() ? std::string() : std::string(buffer.data(), length);
}

}  // namespace

bool IsNtFamily() {
    return (GetVersion() & 0x80000000u) == 0;
}

std::string RenameListFile() {
    const std::string folder =
        QueryText([](char* buffer, DWORD size) { return GetWindowsDirectory(buffer, size); });
    return folder.empty() ? folder : folder + "/WININIT.INI";
}

bool ScheduleDeleteAtRestart(const std::string& path) {
    const std::string target =
        QueryText([&path](char* buffer, DWORD size) { return GetShortPathName(path, buffer, size); });
    // A path that cannot be converted names nothing to delete; an empty line would not help.
    if (target.empty()) {
        return false;
    }
    if (IsNtFamily()) {
        return MoveFileEx(target, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    }
    const std::string list = RenameListFile();
    return !list.empty() && AddIniEntry("Rename", "NUL", target, list);
}
