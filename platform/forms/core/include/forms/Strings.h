#pragma once
// The runtime's text helpers the game's procedures use.
#include <string>
#include <string_view>
#include "forms/Integer.h"

namespace forms {

inline constexpr std::string_view vbCrLf = "\r\n";

// Decimal text with a leading blank in place of the sign for a number of 0 or more ("Str").
std::string Str(long number);
inline std::string Str(Integer number) {
    return Str(long{number.value()});
}
// Decimal text without the sign place ("CStr").
std::string CStr(long number);
inline std::string CStr(Integer number) {
    return CStr(long{number.value()});
}

// Leading and/or trailing blanks (spaces only) removed.
std::string Trim(std::string_view text);
std::string LTrim(std::string_view text);
std::string RTrim(std::string_view text);

}  // namespace forms
