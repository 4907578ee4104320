#pragma once
// Rules for key and value names: compared without regard to ASCII letter case (folded to upper
// case, so that enumeration sorts as the platform does), UTF-8, at most REG_MAX_NAME characters.
// Key paths name several levels separated by "\".
#include <string>
#include <string_view>
#include <vector>

namespace registry {

// HKEY_CLASSES_ROOT is HKLM\Software\Classes, two levels below its hive's root.
constexpr std::size_t kClassesRootDepth = 2;

std::string FoldName(std::string_view name);

// True when `name` is UTF-8 text within the length limit, without NUL. Invalid UTF-8 is refused
// because the export format could not write such a name back unchanged.
bool IsValidName(std::string_view name);

// The levels of `path`; a single trailing "\" is allowed. Empty or invalid levels make the whole
// path invalid: the result is then false and `levels` is left empty.
bool SplitKeyPath(std::string_view path, std::vector<std::string>* levels);

}  // namespace registry
