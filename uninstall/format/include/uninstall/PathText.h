#pragma once
// The uninstaller's path comparisons: both sides upper-cased, then compared byte for byte.
// Only ASCII letters change case, so an upper-cased path keeps the byte length and every offset
// of the path as written; file operations always use the path as written.
#include <string>
#include <string_view>

inline constexpr char PathSeparator = '/';

std::string ToUpperPath(std::string_view path);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix);
