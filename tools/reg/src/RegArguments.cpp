#include "RegArguments.h"

#include <cctype>

namespace {

std::string lowered(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

}  // namespace

std::optional<RegArguments> RegArguments::parse(const std::vector<std::string>& args,
                                                const std::set<std::string>& withValue,
                                                const std::set<std::string>& flags) {
    RegArguments line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only a known switch is one: "/tmp/x.reg" is a file name here, not an unknown switch.
        std::string name = arg.size() >= 2 && (arg[0] == '/' || arg[0] == '-') ? lowered(arg.substr(1)) : "";
        bool takesValue = withValue.count(name) > 0;
        if (!takesValue && !flags.count(name)) {
            line.m_arguments.push_back(arg);
            continue;
        }
        if (line.m_switches.count(name) || (takesValue && i + 1 >= args.size())) {
            return std::nullopt;
        }
        line.m_switches[name] = takesValue ? args[++i] : "";
    }
    return line;
}

bool RegArguments::has(const std::string& name) const {
    return m_switches.count(name) > 0;
}

std::optional<std::string> RegArguments::value(const std::string& name) const {
    auto it = m_switches.find(name);
    if (it == m_switches.end()) {
        return std::nullopt;
    }
    return it->second;
}
