#include "RegTool.h"

#include "ValueText.h"
#include "registry/RegFile.h"
#include "sys/Errors.h"
#include "sys/WholeFile.h"

#include <sys/stat.h>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>

namespace {

constexpr const char* kNotFound = "ERROR: The system was unable to find the specified registry key or value.";
constexpr const char* kDefaultName = "(Default)";
constexpr const char* kUsage =
    "REG QUERY KEY [/v NAME | /ve] [/s]\n"
    "REG ADD KEY [/v NAME | /ve] [/t TYPE] [/s SEPARATOR] [/d DATA] [/f]\n"
    "REG DELETE KEY [/v NAME | /ve | /va] [/f]\n"
    "REG EXPORT KEY FILE [/y]\n"
    "REG IMPORT FILE\n"
    "REG CHECK ROOT\n"
    "\n"
    "KEY    ROOT\\SUBKEY, ROOT one of HKLM, HKCU, HKCR (or HKEY_LOCAL_MACHINE, ...)\n"
    "TYPE   REG_SZ (default), REG_EXPAND_SZ, REG_MULTI_SZ, REG_DWORD, REG_BINARY, REG_NONE\n"
    "/f     no question before overwriting or deleting; /y the same for export\n"
    "CHECK  reads every page of the hive of ROOT (HKLM or HKCU) and reports any damage\n"
    "FILE   the text export format, version 5.00 (UTF-16LE or UTF-8)\n";

std::string upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// The key's path with the root's long name, as the tool prints it.
std::string fullName(HKEY root, const std::string& subKey) {
    std::string name = RegRootName(root);
    std::string rest = subKey;
    if (!rest.empty() && rest.back() == '\\') {
        rest.pop_back();
    }
    return rest.empty() ? name : name + "\\" + rest;
}

// The value `name` with its name as stored, which may differ in letter case from the name asked
// for. Only enumeration gives the stored name, and it gives the type and data with it, so the
// value is looked for there first; a query then gives the reason when it is not found (no such
// value, or the key deleted meanwhile).
LONG readValue(HKEY key, const std::string& name, std::string* stored, DWORD* type,
               std::vector<std::uint8_t>* data) {
    for (DWORD i = 0; RegEnumValue(key, i, stored, type, data) == ERROR_SUCCESS; ++i) {
        if (upper(*stored) == upper(name)) {
            return ERROR_SUCCESS;
        }
    }
    *stored = name;
    DWORD size = 0;
    LONG result = RegQueryValueEx(key, name, type, nullptr, &size);
    data->resize(size);
    if (result == ERROR_SUCCESS) {
        result = RegQueryValueEx(key, name, type, data->data(), &size);
    }
    data->resize(size);
    return result;
}

bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

int RegTool::run(const std::vector<std::string>& args) {
    if (args.empty()) {
        return syntaxError("");
    }
    if (args[0] == "--help" || std::find(args.begin(), args.end(), "/?") != args.end()) {
        m_out << kUsage;
        return 0;
    }
    std::string operation = upper(args[0]);
    std::vector<std::string> rest(args.begin() + 1, args.end());
    struct Operation {
        const char* name;
        std::set<std::string> withValue;
        std::set<std::string> flags;
        int (RegTool::*handler)(const RegArguments&);
        std::size_t arguments;
    };
    const Operation operations[] = {
        {"QUERY", {"v"}, {"ve", "s"}, &RegTool::query, 1},
        {"ADD", {"v", "t", "d", "s"}, {"ve", "f"}, &RegTool::add, 1},
        {"DELETE", {"v"}, {"ve", "va", "f"}, &RegTool::remove, 1},
        {"EXPORT", {}, {"y"}, &RegTool::exportKey, 2},
        {"IMPORT", {}, {}, &RegTool::importFile, 1},
        {"CHECK", {}, {}, &RegTool::checkHive, 1},
    };
    for (const Operation& op : operations) {
        if (operation == op.name) {
            std::optional<RegArguments> line = RegArguments::parse(rest, op.withValue, op.flags);
            if (!line || line->arguments().size() != op.arguments) {
                return syntaxError(op.name);
            }
            return (this->*op.handler)(*line);
        }
    }
    return syntaxError("");
}

bool RegTool::keyArgument(const RegArguments& line, HKEY* root, std::string* subKey) {
    if (!ParseRegKeyName(line.arguments()[0], root, subKey)) {
        m_err << "ERROR: Invalid key name.\n";
        return false;
    }
    return true;
}

int RegTool::query(const RegArguments& line) {
    HKEY root = nullptr;
    std::string subKey;
    if (!keyArgument(line, &root, &subKey)) {
        return 1;
    }
    if (line.value("v") && line.has("ve")) {
        return syntaxError("QUERY");
    }
    std::optional<std::string> name = line.has("ve") ? std::optional<std::string>("") : line.value("v");
    if (!name && line.has("s")) {
        return printTree(line.arguments()[0]);
    }
    RegKey key;
    if (LONG result = RegOpenKeyEx(root, subKey, 0, KEY_READ, key.Out()); result != ERROR_SUCCESS) {
        return failure(result);
    }
    std::string path = fullName(root, subKey);
    if (!name) {
        printKey(key.Get(), path);
        return 0;
    }
    std::string stored;
    DWORD type = 0;
    std::vector<std::uint8_t> data;
    LONG result = readValue(key.Get(), *name, &stored, &type, &data);
    if (result == ERROR_FILE_NOT_FOUND && name->empty()) {
        m_out << "\n" << path << "\n    " << kDefaultName << "    REG_SZ    (value not set)\n\n";
        return 0;
    }
    if (result != ERROR_SUCCESS) {
        return failure(result);
    }
    m_out << "\n" << path << "\n";
    printValue(stored, type, data);
    m_out << "\n";
    return 0;
}

void RegTool::printKey(HKEY key, const std::string& path) {
    m_out << "\n" << path << "\n";
    std::string name;
    DWORD type = 0;
    std::vector<std::uint8_t> data;
    for (DWORD i = 0; RegEnumValue(key, i, &name, &type, &data) == ERROR_SUCCESS; ++i) {
        printValue(name, type, data);
    }
    m_out << "\n";
    for (DWORD i = 0; RegEnumKeyEx(key, i, &name) == ERROR_SUCCESS; ++i) {
        m_out << path << "\\" << name << "\n";
    }
}

int RegTool::printTree(const std::string& keyName) {
    // One snapshot of the whole tree, read without recursion, whatever its depth.
    RegFileContent tree;
    if (LONG result = ExportRegKey(keyName, &tree); result != ERROR_SUCCESS) {
        return failure(result);
    }
    for (const RegFileKey& key : tree.keys) {
        m_out << "\n" << key.path << "\n";
        for (const RegFileValue& value : key.values) {
            printValue(value.name, value.type, value.data);
        }
    }
    return 0;
}

void RegTool::printValue(const std::string& name, DWORD type, const std::vector<std::uint8_t>& data) {
    m_out << "    " << (name.empty() ? kDefaultName : name) << "    " << ValueText::typeName(type) << "    "
          << ValueText::show(type, data) << "\n";
}

int RegTool::add(const RegArguments& line) {
    HKEY root = nullptr;
    std::string subKey;
    if (!keyArgument(line, &root, &subKey)) {
        return 1;
    }
    if (line.value("v") && line.has("ve")) {
        return syntaxError("ADD");
    }
    DWORD type = REG_SZ;
    if (std::optional<std::string> typeText = line.value("t")) {
        std::optional<DWORD> parsed = ValueText::typeFromName(*typeText);
        if (!parsed) {
            m_err << "ERROR: Invalid type \"" << *typeText << "\".\n";
            return 1;
        }
        type = *parsed;
    }
    bool setsValue = line.value("v") || line.has("ve") || line.value("d") || line.value("t");
    std::string name = line.value("v").value_or("");
    std::vector<std::uint8_t> data;
    std::string reason;
    if (setsValue && !ValueText::read(type, line.value("d").value_or(""), line.value("s").value_or("\\0"),
                                      &data, &reason)) {
        m_err << "ERROR: " << reason << "\n";
        return 1;
    }
    RegKey key;
    if (LONG result = RegCreateKeyEx(root, subKey, KEY_ALL_ACCESS, key.Out()); result != ERROR_SUCCESS) {
        return failure(result);
    }
    if (!setsValue) {
        return success();
    }
    DWORD size = 0;
    if (!line.has("f") && RegQueryValueEx(key.Get(), name, nullptr, nullptr, &size) == ERROR_SUCCESS &&
        !confirm("Value " + (name.empty() ? std::string(kDefaultName) : name) +
                 " exists, overwrite(Yes/No)? ")) {
        m_out << "The operation was canceled by the user.\n";
        return 1;
    }
    if (LONG result = RegSetValueEx(key.Get(), name, type, data.data(), static_cast<DWORD>(data.size()));
        result != ERROR_SUCCESS) {
        return failure(result);
    }
    return success();
}

int RegTool::remove(const RegArguments& line) {
    HKEY root = nullptr;
    std::string subKey;
    if (!keyArgument(line, &root, &subKey)) {
        return 1;
    }
    int valueSwitches = (line.value("v") ? 1 : 0) + (line.has("ve") ? 1 : 0) + (line.has("va") ? 1 : 0);
    if (valueSwitches > 1) {
        return syntaxError("DELETE");
    }
    std::string path = fullName(root, subKey);
    RegKey key;
    REGSAM access = valueSwitches ? KEY_ALL_ACCESS : KEY_READ;
    if (LONG result = RegOpenKeyEx(root, subKey, 0, access, key.Out()); result != ERROR_SUCCESS) {
        return failure(result);
    }
    if (valueSwitches == 0) {
        if (subKey.empty() || subKey == "\\") {
            m_err << "ERROR: Invalid key name.\n";
            return 1;
        }
        if (!line.has("f") && !confirm("Permanently delete the registry key " + path + " (Yes/No)? ")) {
            return 1;
        }
        key.Reset();
        LONG result = RegDeleteTree(root, subKey);
        return result == ERROR_SUCCESS ? success() : failure(result);
    }
    if (line.has("va")) {
        if (!line.has("f") && !confirm("Delete all values under the registry key " + path + " (Yes/No)? ")) {
            return 1;
        }
        std::string name;
        DWORD type = 0;
        while (RegEnumValue(key.Get(), 0, &name, &type, nullptr) == ERROR_SUCCESS) {
            if (LONG result = RegDeleteValue(key.Get(), name); result != ERROR_SUCCESS) {
                return failure(result);
            }
        }
        return success();
    }
    std::string name = line.value("v").value_or("");
    DWORD size = 0;
    if (LONG result = RegQueryValueEx(key.Get(), name, nullptr, nullptr, &size); result != ERROR_SUCCESS) {
        return failure(result);
    }
    if (!line.has("f") && !confirm("Delete the registry value " +
                                   (name.empty() ? std::string(kDefaultName) : name) + " (Yes/No)? ")) {
        return 1;
    }
    LONG result = RegDeleteValue(key.Get(), name);
    return result == ERROR_SUCCESS ? success() : failure(result);
}

int RegTool::exportKey(const RegArguments& line) {
    const std::string& file = line.arguments()[1];
    RegFileContent content;
    if (LONG result = ExportRegKey(line.arguments()[0], &content); result != ERROR_SUCCESS) {
        return failure(result);
    }
    if (fileExists(file) && !line.has("y") &&
        !confirm("File " + file + " already exists. Overwrite (Yes/No)? ")) {
        return 1;
    }
    if (LONG result = WriteRegFile(file, content); result != ERROR_SUCCESS) {
        m_err << "ERROR: " << GetLastErrorText() << "\n";
        return 1;
    }
    return success();
}

int RegTool::importFile(const RegArguments& line) {
    const std::string& file = line.arguments()[0];
    const std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes) {
        m_err << "ERROR: Error opening the file " << file << ". There may be a disk or file system error.\n";
        return 1;
    }
    RegFileContent content;
    RegFileError error;
    if (!ParseRegFile(*bytes, &content, &error)) {
        m_err << "ERROR: " << file;
        if (error.line) {
            m_err << ", line " << error.line;
        }
        m_err << ": " << error.message << ". Nothing was imported.\n";
        return 1;
    }
    if (LONG result = ImportRegFile(content); result != ERROR_SUCCESS) {
        m_err << "ERROR: " << GetLastErrorText() << " Nothing was imported.\n";
        return 1;
    }
    return success();
}

int RegTool::checkHive(const RegArguments& line) {
    HKEY root = nullptr;
    std::string subKey;
    if (!keyArgument(line, &root, &subKey)) {
        return 1;
    }
    if (!subKey.empty() || root == HKEY_CLASSES_ROOT) {
        m_err << "ERROR: CHECK takes HKLM or HKCU, the root of a hive.\n";
        return 1;
    }
    LONG result = RegCheckHive(root);
    return result == ERROR_SUCCESS ? success() : failure(result);
}

bool RegTool::confirm(const std::string& question) {
    m_out << question << std::flush;
    std::string answer;
    if (!std::getline(m_in, answer)) {
        m_out << "\n";
        return false;
    }
    answer = upper(answer);
    while (!answer.empty() && std::isspace(static_cast<unsigned char>(answer.back()))) {
        answer.pop_back();
    }
    return answer == "Y" || answer == "YES";
}

int RegTool::syntaxError(const std::string& operation) {
    m_err << "ERROR: Invalid syntax.\nType \"REG " << (operation.empty() ? "" : operation + " ")
          << "/?\" for usage.\n";
    return 1;
}

int RegTool::failure(LONG result) {
    if (result == ERROR_FILE_NOT_FOUND) {
        m_err << kNotFound << "\n";
    } else if (result == ERROR_ACCESS_DENIED) {
        m_err << "ERROR: Access is denied. " << GetLastErrorText() << "\n";
    } else {
        m_err << "ERROR: " << GetLastErrorText() << "\n";
    }
    return 1;
}

int RegTool::success() {
    m_out << "The operation completed successfully.\n";
    return 0;
}
