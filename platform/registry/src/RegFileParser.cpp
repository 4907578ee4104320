#include "RegFileParser.h"

#include "KeyName.h"
#include "Utf16.h"

#include <charconv>

namespace registry {

namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::optional<std::uint32_t> HexNumber(std::string_view digits) {
    std::uint32_t value = 0;
    if (digits.empty() || digits.size() > 8) {
        return std::nullopt;
    }
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (ec != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

bool RegFileParser::Parse(std::string_view bytes, RegFileContent* content, RegFileError* error) {
    content->keys.clear();
    m_lines.clear();
    m_line = 0;
    try {
        std::string text;
        if (!Decode(bytes, &text)) {
            Fail("the file is not valid UTF-16LE text");
        }
        SplitLines(text);
        ParseLines(content);
        return true;
    } catch (const Fault& fault) {
        content->keys.clear();
        if (error) {
            error->line = m_lines.empty() ? 0 : m_line + 1;
            error->message = fault.message;
        }
        return false;
    }
}

bool RegFileParser::Decode(std::string_view bytes, std::string* text) {
    if (StartsWith(bytes, "\xFF\xFE")) {
        bytes.remove_prefix(2);
        return Utf16LeToUtf8(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), text);
    }
    if (StartsWith(bytes, "\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    text->assign(bytes);
    return true;
}

void RegFileParser::SplitLines(const std::string& text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        m_lines.push_back(std::move(line));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
}

void RegFileParser::ParseLines(RegFileContent* content) {
    bool headerSeen = false;
    for (m_line = 0; m_line < m_lines.size(); ++m_line) {
        std::string_view line = Trimmed(m_lines[m_line]);
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (!headerSeen) {
            if (line != kHeader) {
                Fail("the file does not start with \"" + std::string(kHeader) + "\"");
            }
            headerSeen = true;
        } else if (line.front() == '[') {
            ParseSection(line, content);
        } else if (line.front() == '"' || line.front() == '@') {
            ParseValue(line, content);
        } else {
            Fail("a line must be a [KEY] section, a \"name\"=data value or a ; comment");
        }
    }
    if (!headerSeen) {
        m_line = 0;
        Fail("the file does not start with \"" + std::string(kHeader) + "\"");
    }
}

void RegFileParser::ParseSection(std::string_view line, RegFileContent* content) {
    if (line.back() != ']') {
        Fail("a key section must end with \"]\"");
    }
    std::string_view name = line.substr(1, line.size() - 2);
    RegFileKey key;
    if (StartsWith(name, "-")) {
        key.remove = true;
        name.remove_prefix(1);
    }
    HKEY root = nullptr;
    std::string subKey;
    std::vector<std::string> levels;
    if (!ParseRegKeyName(name, &root, &subKey)) {
        Fail("\"" + std::string(name) + "\" does not start with a root key such as HKEY_LOCAL_MACHINE");
    }
    if (!SplitKeyPath(subKey, &levels)) {
        Fail("\"" + std::string(name) + "\" is not a valid key name");
    }
    if (key.remove && levels.empty()) {
        Fail("a root key cannot be deleted");
    }
    std::size_t depth = levels.size() + (root == HKEY_CLASSES_ROOT ? kClassesRootDepth : 0);
    if (depth > REG_MAX_DEPTH) {
        Fail("the key lies " + std::to_string(depth) + " levels deep; keys lie at most " +
             std::to_string(REG_MAX_DEPTH) + " levels below their hive's root");
    }
    key.path = RegRootName(root);
    for (const std::string& level : levels) {
        key.path += "\\" + level;
    }
    content->keys.push_back(std::move(key));
}

void RegFileParser::ParseValue(std::string_view line, RegFileContent* content) {
    if (content->keys.empty()) {
        Fail("a value comes before any [KEY] section");
    }
    RegFileKey& key = content->keys.back();
    if (key.remove) {
        Fail("a value follows a section that deletes its key");
    }
    RegFileValue value;
    std::string_view rest = line;
    if (rest.front() == '@') {
        rest.remove_prefix(1);
    } else {
        // "" names the default value too, like @.
        value.name = ParseQuoted(rest);
        if (!IsValidName(value.name)) {
            Fail("the value name is not UTF-8 text of at most " + std::to_string(REG_MAX_NAME) +
                 " characters without NUL");
        }
    }
    rest = Trimmed(rest);
    if (!StartsWith(rest, "=")) {
        Fail("\"=\" expected after the value name");
    }
    rest = Trimmed(rest.substr(1));
    // A fault in data that spans lines is reported at the value's first line.
    std::size_t first = m_line;
    try {
        ParseData(JoinedData(rest), &value);
    } catch (const Fault&) {
        m_line = first;
        throw;
    }
    key.values.push_back(std::move(value));
}

std::string RegFileParser::JoinedData(std::string_view rest) {
    std::string joined(rest);
    // Hex data may continue on the following lines, each ending in "\" but the last.
    if (!StartsWith(rest, "hex")) {
        return joined;
    }
    while (!joined.empty() && joined.back() == '\\') {
        joined.pop_back();
        if (m_line + 1 >= m_lines.size()) {
            Fail("the hex data's last line ends with \"\\\"");
        }
        joined += Trimmed(m_lines[++m_line]);
    }
    return joined;
}

std::string RegFileParser::ParseQuoted(std::string_view& rest) {
    std::string text;
    std::size_t i = 1;
    for (; i < rest.size() && rest[i] != '"'; ++i) {
        if (rest[i] == '\\') {
            if (i + 1 >= rest.size() || (rest[i + 1] != '\\' && rest[i + 1] != '"')) {
                Fail("only \\\\ and \\\" may follow a backslash in a quoted text");
            }
            ++i;
        }
        text += rest[i];
    }
    if (i >= rest.size()) {
        Fail("a quoted text has no closing \"");
    }
    rest.remove_prefix(i + 1);
    return text;
}

void RegFileParser::ParseData(std::string_view rest, RegFileValue* value) {
    if (rest == "-") {
        value->remove = true;
    } else if (StartsWith(rest, "\"")) {
        std::string text = ParseQuoted(rest);
        if (!Trimmed(rest).empty()) {
            Fail("unexpected text after the closing \"");
        }
        // Stored as it is, text that is not UTF-8 would come back changed from an export.
        if (!IsValidUtf8(text)) {
            Fail("the quoted text is not valid UTF-8");
        }
        value->type = REG_SZ;
        value->data.assign(text.begin(), text.end());
        value->data.push_back(0);
    } else if (StartsWith(rest, "dword:")) {
        std::optional<std::uint32_t> number = HexNumber(rest.substr(6));
        if (!number) {
            Fail("dword: must be followed by 1 to 8 hexadecimal digits");
        }
        value->type = REG_DWORD;
        for (int shift = 0; shift < 32; shift += 8) {
            value->data.push_back(static_cast<std::uint8_t>(*number >> shift));
        }
    } else if (StartsWith(rest, "hex:")) {
        value->type = REG_BINARY;
        value->data = ParseHexList(rest.substr(4));
    } else if (StartsWith(rest, "hex(")) {
        std::size_t close = rest.find("):");
        std::optional<std::uint32_t> type =
            close == std::string_view::npos ? std::nullopt : HexNumber(rest.substr(4, close - 4));
        if (!type) {
            Fail("hex( must be followed by a hexadecimal type number and \"):\"");
        }
        value->type = *type;
        value->data = ParseHexList(rest.substr(close + 2));
        if (value->type == REG_SZ || value->type == REG_EXPAND_SZ || value->type == REG_MULTI_SZ) {
            std::string text;
            if (!Utf16LeToUtf8(value->data.data(), value->data.size(), &text)) {
                Fail("the hex data of a string type is not UTF-16LE text");
            }
            value->data.assign(text.begin(), text.end());
        }
    } else {
        Fail("the data must be a quoted text, -, dword:, hex: or hex(N):");
    }
}

std::vector<std::uint8_t> RegFileParser::ParseHexList(std::string_view list) {
    std::vector<std::uint8_t> bytes;
    list = Trimmed(list);
    while (!list.empty()) {
        std::size_t comma = list.find(',');
        std::string_view item = Trimmed(list.substr(0, comma));
        std::optional<std::uint32_t> byte = item.size() <= 2 ? HexNumber(item) : std::nullopt;
        if (!byte) {
            Fail("\"" + std::string(item) + "\" is not a hexadecimal byte");
        }
        bytes.push_back(static_cast<std::uint8_t>(*byte));
        if (comma == std::string_view::npos) {
            break;
        }
        list.remove_prefix(comma + 1);
        if (Trimmed(list).empty()) {
            Fail("a byte is missing after the last \",\"");
        }
    }
    return bytes;
}

void RegFileParser::Fail(std::string message) {
    throw Fault{std::move(message)};
}

}  // namespace registry

bool ParseRegFile(std::string_view bytes, RegFileContent* content, RegFileError* error) {
    return registry::RegFileParser().Parse(bytes, content, error);
}
