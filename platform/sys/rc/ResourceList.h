#pragma once
// Reads a module's resource list: one resource a line, `<TYPE> <ID> <path>` or
// `STRING <ID> "<text>"` (escapes \" \\ \n), `#` starting a comment. A relative path is taken
// from the list's folder; `${BIN}/` names the target's binary folder.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

struct ResourceItem {
    std::uint16_t type = 0;
    int id = 0;
    std::filesystem::path file;  // empty for a string
    std::string text;            // a string's text
};

class ResourceListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ResourceList {
public:
    // Throws ResourceListError naming the list, the line and the fault.
    static ResourceList read(const std::filesystem::path& list, const std::filesystem::path& binaryFolder);

    const std::vector<ResourceItem>& items() const { return m_items; }

private:
    std::vector<ResourceItem> m_items;
};
