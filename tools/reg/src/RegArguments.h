#pragma once
// The tool's arguments: the operation, its plain arguments (key, file) and its switches
// (/v NAME, /f, ...). Switches are matched without regard to letter case and may start with
// "/" or "-"; anything else, unknown switch-like words included, is a plain argument, since file
// names here start with "/".
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class RegArguments final {
public:
    // `withValue`: the switches that take the next argument as their value.
    static std::optional<RegArguments> parse(const std::vector<std::string>& args,
                                             const std::set<std::string>& withValue,
                                             const std::set<std::string>& flags);

    const std::vector<std::string>& arguments() const { return m_arguments; }
    bool has(const std::string& name) const;
    std::optional<std::string> value(const std::string& name) const;

private:
    std::vector<std::string> m_arguments;
    std::map<std::string, std::string> m_switches;
};
