#pragma once
// Opening the help file with the file's default action through the shell.
#include <string>

namespace Web {

// Opens `file` with no owner, no verb, no parameters, working folder the root. A missing file or
// viewer is said in a message box, so that the player who asked for help hears why there is none.
void RunHelp(const std::string& file);

}  // namespace Web
