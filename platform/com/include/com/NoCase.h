#pragma once
// Member, type and registry names compare without regard to (ASCII) letter case.
#include <string>

#pragma GCC visibility push(default)

std::string LowerCase(const std::string& text);
bool EqualsNoCase(const std::string& a, const std::string& b);

#pragma GCC visibility pop
