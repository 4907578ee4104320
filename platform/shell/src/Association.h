#pragma once
// The command registered in HKEY_CLASSES_ROOT for a verb on a file's extension:
// ".ext" (default value: the class) -> "<class>\shell\<verb>\command" (default value).
#include <optional>
#include <string>

std::optional<std::string> AssociatedCommand(const std::string& file, const std::string& verb);
