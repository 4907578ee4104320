#include "TypeLibWriter.h"

#include "TypeLibFormat.h"
#include "sys/ByteStream.h"

namespace {

void Size32(std::vector<std::uint8_t>& out, std::size_t v) {
    AppendU32(out, static_cast<std::uint32_t>(v));
}

void WriteGuid(std::vector<std::uint8_t>& out, const GUID& g) {
    AppendU32(out, g.Data1);
    AppendU16(out, g.Data2);
    AppendU16(out, g.Data3);
    out.insert(out.end(), g.Data4.begin(), g.Data4.end());
}

}  // namespace

std::uint32_t TypeLibWriter::StringIndex(const std::string& s) {
    const auto [it, added] = m_index.try_emplace(s, static_cast<std::uint32_t>(m_strings.size()));
    if (added) {
        m_strings.push_back(s);
    }
    return it->second;
}

void TypeLibWriter::WriteType(std::vector<std::uint8_t>& out, const TypeDesc& t) {
    AppendU16(out, t.vt);
    AppendU32(out, t.userType.empty() ? typelib_format::kNoString : StringIndex(t.userType));
}

void TypeLibWriter::WriteMember(std::vector<std::uint8_t>& out, const MemberDesc& m) {
    AppendU32(out, static_cast<std::uint32_t>(m.memid));
    AppendU32(out, StringIndex(m.name));
    AppendU16(out, static_cast<std::uint32_t>(m.invkind));
    AppendU16(out, static_cast<std::uint32_t>(m.flags));
    WriteType(out, m.returnType);
    AppendU16(out, static_cast<std::uint32_t>(m.params.size()));
    for (const ParamDesc& p : m.params) {
        AppendU32(out, StringIndex(p.name));
        WriteType(out, p.type);
    }
}

void TypeLibWriter::WriteInfo(std::vector<std::uint8_t>& out, const TypeInfoData& info) {
    AppendU16(out, static_cast<std::uint32_t>(info.kind));
    WriteGuid(out, info.guid);
    AppendU32(out, StringIndex(info.name));
    Size32(out, info.members.size());
    for (const MemberDesc& m : info.members) {
        WriteMember(out, m);
    }
    Size32(out, info.implTypes.size());
    for (const ImplTypeDesc& impl : info.implTypes) {
        WriteGuid(out, impl.iid);
        AppendU32(out, static_cast<std::uint32_t>(impl.flags));
    }
}

std::vector<std::uint8_t> TypeLibWriter::Write(const TypeLibData& lib) {
    std::vector<std::uint8_t> types;
    for (const TypeInfoData& info : lib.types) {
        WriteInfo(types, info);
    }
    const std::uint32_t name = StringIndex(lib.name);
    const std::uint32_t help = StringIndex(lib.helpString);
    std::vector<std::uint8_t> strings;
    for (const std::string& s : m_strings) {
        Size32(strings, s.size());
        strings.insert(strings.end(), s.begin(), s.end());
    }

    std::vector<std::uint8_t> out(std::begin(typelib_format::kMagic), std::end(typelib_format::kMagic));
    AppendU16(out, typelib_format::kVersion);
    AppendU16(out, 0);
    WriteGuid(out, lib.guid);
    AppendU16(out, lib.major);
    AppendU16(out, lib.minor);
    AppendU32(out, lib.lcid);
    AppendU32(out, name);
    AppendU32(out, help);
    Size32(out, m_strings.size());
    Size32(out, typelib_format::kHeaderSize);
    Size32(out, lib.types.size());
    Size32(out, typelib_format::kHeaderSize + strings.size());
    out.insert(out.end(), strings.begin(), strings.end());
    out.insert(out.end(), types.begin(), types.end());
    return out;
}
