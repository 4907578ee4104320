#include "sounds/SoundFolder.h"

#include "sys/Files.h"

#include <sys/stat.h>
#include <string_view>

namespace {

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string SoundFolderFor(const std::string& programFolder) {
    // The install puts the programs in PREFIX/lib/quintor (PavInstall.cmake).
    constexpr std::string_view ProgramsInPrefix = "/lib/quintor";
    if (programFolder.empty() || programFolder.front() != '/') {
        return {};
    }
    if (programFolder.ends_with(ProgramsInPrefix)) {
        const std::string installed =
            programFolder.substr(0, programFolder.size() - ProgramsInPrefix.size()) + "/share/quintor/sounds";
        if (IsFolder(installed)) {
            return installed;
        }
    }
    const std::string beside = programFolder + "/sounds";
    return IsFolder(beside) ? beside : std::string();
}

std::string InstalledSoundFolder() {
    return SoundFolderFor(ProgramFolder());
}
