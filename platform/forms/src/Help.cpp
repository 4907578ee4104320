#include "forms/Help.h"

#include "forms/MsgBox.h"
#include "shell/Shell.h"
#include "sys/Errors.h"

namespace forms {

bool OpenHelpFile(HWND owner, const char* verb, const std::string& file, const std::string& directory) {
    // The shell's open operation would hand a file of no registered type to the desktop's opener,
    // which fails, if it does, long after the call, where nobody hears it.
    std::string viewer;
    if (FindExecutable(file, directory, &viewer) <= 32 ||
        ShellExecute(owner, verb, file, "", directory, SW_SHOWNORMAL) <= 32) {
        MsgBox("Help cannot be opened. " + GetLastErrorText(), vbOKOnly + vbExclamation);
        return false;
    }
    return true;
}

}  // namespace forms
