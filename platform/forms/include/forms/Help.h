#pragma once
// Opening a help file, as the help support of the platform does (F1) and as a program's own Help
// command may: in the program registered for help files, not waited for. A player who asked for
// help hears why when there is none: with no registered viewer, a missing file or a viewer that
// cannot start, a message box says so (the application's title, an exclamation icon, OK).
#include <string>
#include "sys/Types.h"

namespace forms {

// Opens `file` with the shell's open operation (`verb` and `directory` as it takes them); true
// when the viewer started. A failure to show the box raises as MsgBox does.
bool OpenHelpFile(HWND owner, const char* verb, const std::string& file, const std::string& directory);

}  // namespace forms
