#pragma once
// The reg operations: query, add, delete, export, import, and a check of a hive. Each prints the platform's
// usual messages and returns the exit code (0 success, 1 failure). Questions (overwrite? delete?) are read
// from `in`; an answer other than yes, or no answer at all, leaves everything unchanged.
#include "RegArguments.h"
#include "registry/Registry.h"

#include <iosfwd>
#include <string>
#include <vector>

class RegTool final {
public:
    RegTool(std::istream& in, std::ostream& out, std::ostream& err) : m_in(in), m_out(out), m_err(err) {}

    int run(const std::vector<std::string>& args);

private:
    int query(const RegArguments& line);
    int add(const RegArguments& line);
    int remove(const RegArguments& line);
    int exportKey(const RegArguments& line);
    int importFile(const RegArguments& line);
    int checkHive(const RegArguments& line);

    // The command's key; false, after the message, when it names none.
    bool keyArgument(const RegArguments& line, HKEY* root, std::string* subKey);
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
