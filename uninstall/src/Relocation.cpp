#include "uninstall/Relocation.h"

#include "shell/Shell.h"
#include "uninstall/TempCopy.h"

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

std::string ShellFailureText(std::intptr_t code) {
    switch (code) {
    case 2: return "file not found";
    case 3: return "path not found";
    case 5: return "access denied; the temporary folder may not allow programs to run";
    case 31: return "no program is associated with it";
    default: return "error " + std::to_string(code);
    }
}

// The copy runs from the temporary folder, where its libraries' usual place beside the program
// ($ORIGIN) holds nothing: it must find them where this program found its own. The child
// inherits the environment, which is the only channel the shell's open operation offers.
void AddProgramFolderToLibraryPath(const std::string& realPath) {
    const std::string folder = realPath.substr(0, realPath.rfind('/'));
    if (folder.empty() || folder.find(':') != std::string::npos) {
        return;  // a ":" cannot stand in the search path; the copy then relies on the system's
    }
    const char* current = std::getenv("LD_LIBRARY_PATH");
    const std::string path = current && *current ? folder + ":" + current : folder;
    ::setenv("LD_LIBRARY_PATH", path.c_str(), 1);
}

}  // namespace

RelocationResult RelocateUninstaller(const std::string& realPath) {
    RelocationResult result;
    std::optional<TempCopyName> copy = MakeTempCopyName(result.failure);
    if (!copy) {
        return result;
    }
    result.copyPath = copy->path;
    if (!WriteTempCopy(realPath, *copy, result.failure)) {
        return result;
    }
    AddProgramFolderToLibraryPath(realPath);
    const std::intptr_t code = ShellExecute(nullptr, "open", copy->path, "", "", SW_SHOW);
    if (code <= 32) {
        result.failure = "Cannot start the temporary copy of the uninstaller " + copy->path + ": " +
                         ShellFailureText(code) + ".";
        // Nothing runs it, so nothing else would ever delete it.
        ::unlink(copy->path.c_str());
        return result;
    }
    result.started = true;
    return result;
}
