#pragma once
// The reg operations: query, add, delete, export, import, and a check of a hive. Each prints the platform's usual
// messages and returns the exit code (0 success, 1 failure). Questions (overwrite? delete?) are
// read from `in`; an answer other than yes, or no answer at all, leaves everything unchanged.
#include "CommandLine.h"
#include "registry/Registry.h"

#include <iosfwd>
#include <string>
#include <vector>

class RegTool final {
public:
    RegTool(std::istream& in, std::ostream& out, std::ostream& err) : m_in(in), m_out(out), m_err(err) {}

    int run(const std::vector<std::string>& args);

private:
    int query(const CommandLine& line);
    int add(const CommandLine& line);
    int remove(const CommandLine& line);
    int exportKey(const CommandLine& line);
    int importFile(const CommandLine& line);
    int checkHive(const CommandLine& line);

    // The command's key; false, after the message, when it names none.
    bool keyArgument(const CommandLine& line, HKEY* root, std::string* subKey);
    // The key's values and the paths of its subkeys.
    void printKey(HKEY key, const std::string& path);
    // The key named `keyName` and every key below it, each with its values.
    int printTree(const std::string& keyName);
    void printValue(const std::string& name, DWORD type, const std::vector<std::uint8_t>& data);
    bool confirm(const std::string& question);
    int syntaxError(const std::string& operation);
    int failure(LONG result);
    int success();

    std::istream& m_in;
    std::ostream& m_out;
    std::ostream& m_err;
};
