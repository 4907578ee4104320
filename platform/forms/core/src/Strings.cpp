#include "forms/Strings.h"

namespace forms {

std::string Str(long number) {
    return number < 0 ? std::to_string(number) : " " + std::to_string(number);
}

std::string CStr(long number) {
    return std::to_string(number);
}

std::string LTrim(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string RTrim(std::string_view text) {
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string Trim(std::string_view text) {
    return LTrim(RTrim(text));
}

}  // namespace forms
