#pragma once
// Member, type and registry names compare without regard to (ASCII) letter case.
#include <string>

std::string LowerCase(const std::string& text);
bool EqualsNoCase(const std::string& a, const std::string& b);
