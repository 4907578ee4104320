#include "uninstall/Relocation.h"

#include "shell/Shell.h"
#include "uninstall/RestartDelete.h"
#include "uninstall/TempCopy.h"

#include <cstdint>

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

// The copy works only from the absolute paths of its description; the root folder as its
// working folder keeps whatever folder the user started the uninstaller in out of its reach.
constexpr const char* CopyWorkingFolder = "/";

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
    // The copy lists its own file again when it starts; its folder only this process knows to be
    // the copy's. The file first: the folder goes once it is empty.
    ScheduleDeleteAtRestart(copy->path);
    ScheduleDeleteAtRestart(copy->folder);
    const std::intptr_t code = ShellExecute(nullptr, "open", copy->path, "", CopyWorkingFolder, SW_SHOW);
    if (code <= 32) {
        result.failure = "Cannot start the temporary copy of the uninstaller " + copy->path + ": " +
                         ShellFailureText(code) + ".";
        // Nothing runs it, so nothing else would ever delete it.
        RemoveTempCopy(*copy);
        return result;
    }
    result.started = true;
    return result;
}
