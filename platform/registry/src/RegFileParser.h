#pragma once
// Reads the export format line by line into a RegFileContent, stopping at the first fault with
// its line number. Checks names as the registry would, so an import fails here, before any change.
#include "registry/RegFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace registry {

class RegFileParser final {
public:
    bool Parse(std::string_view bytes, RegFileContent* content, RegFileError* error);

private:
    struct Fault {
        std::string message;
    };

    bool Decode(std::string_view bytes, std::string* text);
    void SplitLines(const std::string& text);
    void ParseLines(RegFileContent* content);
    void ParseSection(std::string_view line, RegFileContent* content);
    void ParseValue(std::string_view line, RegFileContent* content);
    // The value's data with the continuation lines of hex data appended.
    std::string JoinedData(std::string_view rest);
    std::string ParseQuoted(std::string_view& rest);
    void ParseData(std::string_view rest, RegFileValue* value);
    std::vector<std::uint8_t> ParseHexList(std::string_view list);
    [[noreturn]] void Fail(std::string message);

    std::vector<std::string> m_lines;
    std::size_t m_line = 0;  // index of the line being read
};

}  // namespace registry
