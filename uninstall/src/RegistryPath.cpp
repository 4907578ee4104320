#include "uninstall/RegistryPath.h"

#include <vector>

HKEY OpenRegistryPath(HKEY root, const std::string& path, const std::string& separator) {
    if (separator.empty()) {
        return nullptr;
    }
    std::vector<RegKey> opened;  // every level but the result is closed on return
    HKEY parent = root;
    std::string::size_type from = 0;
    for (;;) {
        const std::string::size_type at = path.find(separator, from);
        const std::string part = path.substr(from, at == std::string::npos ? std::string::npos : at - from);
        HKEY key = nullptr;
        if (RegOpenKeyEx(parent, part, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
            return nullptr;
        }
        if (at == std::string::npos) {
            return key;
        }
        opened.emplace_back(key);
        parent = key;
        from = at + separator.size();
    }
}
