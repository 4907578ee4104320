#include "Association.h"

#include "registry/Registry.h"

namespace {

std::optional<std::string> DefaultValue(const std::string& keyPath) {
    RegKey key;
    std::string value;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, keyPath, 0, KEY_QUERY_VALUE, key.Out()) != ERROR_SUCCESS ||
        RegQueryString(key.Get(), "", &value) != ERROR_SUCCESS || value.empty()) {
        return std::nullopt;
    }
    return value;
}

// ".ext" of the last path component, or empty; a leading dot alone names no extension.
std::string Extension(const std::string& file) {
    const auto slash = file.rfind('/');
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    const auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

}  // namespace

std::optional<std::string> AssociatedCommand(const std::string& file, const std::string& verb) {
    const std::string extension = Extension(file);
    if (extension.empty()) {
        return std::nullopt;
    }
    const auto fileClass = DefaultValue(extension);
    if (!fileClass) {
        return std::nullopt;
    }
    return DefaultValue(*fileClass + "\\shell\\" + verb + "\\command");
}
