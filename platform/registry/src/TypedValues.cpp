// The typed helpers: each checks the stored type, so a caller never reads a number as text.
#include "registry/Registry.h"

#include "RegistryFailure.h"
#include "sys/ByteStream.h"

#include <algorithm>

namespace {

LONG Mismatch(const std::string& name, const char* wanted) {
    return registry::Report(ERROR_UNSUPPORTED_TYPE,
                            "The registry value \"" + name + "\" is not " + wanted + ".");
}

// The whole value, type included, from `query` (called as RegQueryValueEx is, without the key
// and name).
template <class Query>
LONG ReadWhole(Query&& query, DWORD* type, std::vector<std::uint8_t>* data) {
    // Most values fit a small buffer, which saves asking for the size first.
    constexpr DWORD kFirstGuess = 256;
    DWORD size = kFirstGuess;
    data->resize(size);
    LONG result = query(type, data->data(), &size);
    // Another writer may grow the value between two calls: ask again until it fits.
    while (result == ERROR_MORE_DATA) {
        data->resize(size);
        result = query(type, data->data(), &size);
    }
    if (result == ERROR_SUCCESS) {
        data->resize(size);
    }
    return result;
}

LONG ReadValue(HKEY key, const std::string& name, DWORD* type, std::vector<std::uint8_t>* data) {
    return ReadWhole([&](DWORD* t, void* d, DWORD* n) { return RegQueryValueEx(key, name, t, d, n); }, type,
                     data);
}

// A string value's text up to its first NUL: a value written without one (or with padding)
// still reads as text.
LONG AsString(const std::string& name, DWORD type, const std::vector<std::uint8_t>& data,
              std::string* value) {
    if (type != REG_SZ && type != REG_EXPAND_SZ) {
        return Mismatch(name, "a string");
    }
    auto end = std::find(data.begin(), data.end(), std::uint8_t{0});
    value->assign(data.begin(), end);
    return ERROR_SUCCESS;
}

std::vector<std::uint8_t> WithNul(const std::string& text) {
    std::vector<std::uint8_t> data(text.begin(), text.end());
    data.push_back(0);
    return data;
}

}  // namespace

LONG RegQueryString(HKEY key, const std::string& name, std::string* value) {
    DWORD type = 0;
    std::vector<std::uint8_t> data;
    if (LONG result = ReadValue(key, name, &type, &data); result != ERROR_SUCCESS) {
        return result;
    }
    return AsString(name, type, data, value);
}

LONG RegGetString(HKEY key, const std::string& subKey, const std::string& name, std::string* value) {
    DWORD type = 0;
    std::vector<std::uint8_t> data;
    auto query = [&](DWORD* t, void* d, DWORD* n) { return RegGetValue(key, subKey, name, t, d, n); };
    if (LONG result = ReadWhole(query, &type, &data); result != ERROR_SUCCESS) {
        return result;
    }
    return AsString(name, type, data, value);
}

LONG RegSetString(HKEY key, const std::string& name, const std::string& value) {
    std::vector<std::uint8_t> data = WithNul(value);
    return RegSetValueEx(key, name, REG_SZ, data.data(), static_cast<DWORD>(data.size()));
}

LONG RegQueryDword(HKEY key, const std::string& name, DWORD* value) {
    DWORD type = 0;
    std::vector<std::uint8_t> data;
    if (LONG result = ReadValue(key, name, &type, &data); result != ERROR_SUCCESS) {
        return result;
    }
    if (type != REG_DWORD || data.size() != 4) {
        return Mismatch(name, "a 32-bit number");
    }
    *value = LittleEndianAt(std::span<const std::uint8_t>(data), 0, 4);
    return ERROR_SUCCESS;
}

LONG RegSetDword(HKEY key, const std::string& name, DWORD value) {
    std::vector<std::uint8_t> data;
    AppendU32(data, value);
    return RegSetValueEx(key, name, REG_DWORD, data.data(), static_cast<DWORD>(data.size()));
}

LONG RegQueryMultiString(HKEY key, const std::string& name, std::vector<std::string>* values) {
    DWORD type = 0;
    std::vector<std::uint8_t> data;
    if (LONG result = ReadValue(key, name, &type, &data); result != ERROR_SUCCESS) {
        return result;
    }
    if (type != REG_MULTI_SZ) {
        return Mismatch(name, "a list of strings");
    }
    values->clear();
    auto start = data.begin();
    while (start != data.end()) {
        auto end = std::find(start, data.end(), std::uint8_t{0});
        if (end == start) {
            break;
        }
        values->emplace_back(start, end);
        start = end == data.end() ? end : end + 1;
    }
    return ERROR_SUCCESS;
}

LONG RegSetMultiString(HKEY key, const std::string& name, const std::vector<std::string>& values) {
    std::vector<std::uint8_t> data;
    for (const std::string& value : values) {
        // An empty string would end the list early and hide every string after it.
        if (value.empty() || value.find('\0') != std::string::npos) {
            return registry::Report(ERROR_INVALID_PARAMETER, "A list of strings for the registry value \"" +
                                                                 name + "\" holds an empty string or a NUL.");
        }
        std::vector<std::uint8_t> item = WithNul(value);
        data.insert(data.end(), item.begin(), item.end());
    }
    data.push_back(0);
    return RegSetValueEx(key, name, REG_MULTI_SZ, data.data(), static_cast<DWORD>(data.size()));
}
