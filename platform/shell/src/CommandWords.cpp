#include "CommandWords.h"

std::vector<std::string> SplitCommandLine(const std::string& text) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
            inArgument = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inArgument) {
                arguments.push_back(current);
                current.clear();
                inArgument = false;
            }
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument) {
        arguments.push_back(current);
    }
    return arguments;
}

std::vector<std::string> SubstituteFile(const std::vector<std::string>& command, const std::string& file) {
    std::vector<std::string> result;
    bool substituted = false;
    for (const std::string& argument : command) {
        std::string expanded;
        for (std::size_t i = 0; i < argument.size(); ++i) {
            if (argument[i] == '%' && i + 1 < argument.size() &&
                (argument[i + 1] == '1' || argument[i + 1] == 'L')) {
                expanded += file;
                substituted = true;
                ++i;
            } else {
                expanded += argument[i];
            }
        }
        result.push_back(expanded);
    }
    if (!substituted && !result.empty()) {
        result.push_back(file);
    }
    return result;
}
