#pragma once
// Opening the help file with the file's default action through the shell.
#include <string>

namespace Web {

// Opens `file` with no owner, no verb, no parameters, working folder the root; the shell's
// answer is ignored, so a missing file or viewer opens nothing and reports nothing.
void RunHelp(const std::string& file);

}  // namespace Web
