#pragma once
// Serializes TypeLibData: types are written first into their own buffer while the string table
// fills (each distinct string once), then header, strings and types are joined.
#include <unordered_map>
#include "com/TypeLibData.h"

class TypeLibWriter {
public:
    std::vector<std::uint8_t> Write(const TypeLibData& lib);

private:
    std::uint32_t StringIndex(const std::string& s);
    void WriteType(std::vector<std::uint8_t>& out, const TypeDesc& t);
    void WriteMember(std::vector<std::uint8_t>& out, const MemberDesc& m);
    void WriteInfo(std::vector<std::uint8_t>& out, const TypeInfoData& info);

    std::unordered_map<std::string, std::uint32_t> m_index;
    std::vector<std::string> m_strings;
};
