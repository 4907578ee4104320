#pragma once
// Splitting of a registered command or a parameter string into arguments: blanks separate,
// double quotes group (and are dropped). No other character means anything, so no text can run
// a second command or expand into something else.
#include <string>
#include <vector>

std::vector<std::string> SplitCommandLine(const std::string& text);

// Each argument of `command` with %1 (and %L, the long form) replaced by `file`, which always
// stays inside the one argument it lands in. A command without either gets `file` appended.
std::vector<std::string> SubstituteFile(const std::vector<std::string>& command, const std::string& file);
