#include "ValueText.h"

#include "sys/ByteStream.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace ValueText {

namespace {

struct TypeName {
    DWORD type;
    const char* name;
};

constexpr TypeName kTypes[] = {
    {REG_NONE, "REG_NONE"},     {REG_SZ, "REG_SZ"},       {REG_EXPAND_SZ, "REG_EXPAND_SZ"},
    {REG_BINARY, "REG_BINARY"}, {REG_DWORD, "REG_DWORD"}, {REG_MULTI_SZ, "REG_MULTI_SZ"},
};

std::string hexBytes(const std::vector<std::uint8_t>& data) {
    std::string out;
    for (std::uint8_t byte : data) {
        char text[3];
        std::snprintf(text, sizeof text, "%02X", byte);
        out += text;
    }
    return out;
}

std::string upTo(const std::vector<std::uint8_t>& data, std::size_t start, std::size_t* end) {
    std::size_t stop = start;
    while (stop < data.size() && data[stop] != 0) {
        ++stop;
    }
    *end = stop;
    return std::string(data.begin() + static_cast<std::ptrdiff_t>(start),
                       data.begin() + static_cast<std::ptrdiff_t>(stop));
}

std::vector<std::uint8_t> withNul(const std::string& text) {
    std::vector<std::uint8_t> data(text.begin(), text.end());
    data.push_back(0);
    return data;
}

bool readDword(const std::string& text, std::vector<std::uint8_t>* data) {
    bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* begin = text.data() + (hex ? 2 : 0);
    const char* end = text.data() + text.size();
    DWORD value = 0;
    auto [stop, ec] = std::from_chars(begin, end, value, hex ? 16 : 10);
    if (text.empty() || ec != std::errc() || stop != end) {
        return false;
    }
    for (int shift = 0; shift < 32; shift += 8) {
        data->push_back(static_cast<std::uint8_t>(value >> shift));
    }
    return true;
}

bool readHex(const std::string& text, std::vector<std::uint8_t>* data) {
    if (text.size() % 2 != 0) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); i += 2) {
        std::uint8_t byte = 0;
        auto [stop, ec] = std::from_chars(text.data() + i, text.data() + i + 2, byte, 16);
        if (ec != std::errc() || stop != text.data() + i + 2) {
            return false;
        }
        data->push_back(byte);
    }
    return true;
}

bool readMulti(const std::string& text, const std::string& separator, std::vector<std::uint8_t>* data) {
    std::size_t start = 0;
    while (!text.empty()) {
        std::size_t end = text.find(separator, start);
        std::string item = text.substr(start, end == std::string::npos ? end : end - start);
        if (item.empty()) {
            return false;
        }
        std::vector<std::uint8_t> bytes = withNul(item);
        data->insert(data->end(), bytes.begin(), bytes.end());
        if (end == std::string::npos) {
            break;
        }
        start = end + separator.size();
    }
    data->push_back(0);
    return true;
}

}  // namespace

std::string typeName(DWORD type) {
    for (const TypeName& entry : kTypes) {
        if (entry.type == type) {
            return entry.name;
        }
    }
    return "0x" + [&] {
        char text[12];
        std::snprintf(text, sizeof text, "%x", type);
        return std::string(text);
    }();
}

std::optional<DWORD> typeFromName(const std::string& name) {
    std::string upper;
    for (char c : name) {
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    for (const TypeName& entry : kTypes) {
        if (upper == entry.name) {
            return entry.type;
        }
    }
    return std::nullopt;
}

std::string show(DWORD type, const std::vector<std::uint8_t>& data) {
    std::size_t end = 0;
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: return upTo(data, 0, &end);
    case REG_DWORD:
        if (data.size() == 4) {
            char text[16];
            const unsigned number = LittleEndianAt(std::span<const std::uint8_t>(data), 0, 4);
            std::snprintf(text, sizeof text, "0x%x", number);
            return text;
        }
        return hexBytes(data);
    case REG_MULTI_SZ: {
        std::string out;
        for (std::size_t start = 0; start < data.size() && data[start] != 0; start = end + 1) {
            if (!out.empty()) {
                out += "\\0";
            }
            out += upTo(data, start, &end);
        }
        return out;
    }
    default: return hexBytes(data);
    }
}

bool read(DWORD type, const std::string& text, const std::string& separator, std::vector<std::uint8_t>* data,
          std::string* reason) {
    data->clear();
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: *data = withNul(text); return true;
    case REG_DWORD:
        if (!readDword(text, data)) {
            *reason = "Specify a decimal number or a 0x hexadecimal number up to 0xffffffff for REG_DWORD.";
            return false;
        }
        return true;
    case REG_MULTI_SZ:
        if (!readMulti(text, separator, data)) {
            *reason = "REG_MULTI_SZ data must not hold an empty string.";
            return false;
        }
        return true;
    default:
        if (!readHex(text, data)) {
            *reason = "Specify the data as pairs of hexadecimal digits for " + typeName(type) + ".";
            return false;
        }
        return true;
    }
}

}  // namespace ValueText
