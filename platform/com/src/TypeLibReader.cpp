#include "TypeLibReader.h"

#include "TypeLibFormat.h"

#include <cstring>

using namespace typelib_format;

std::uint32_t TypeLibReader::Fits(std::uint32_t n, std::size_t recordSize) {
    if (n > m_in.Remaining() / recordSize) {
        m_in.Fail();
    }
    return m_in.Ok() ? n : 0;
}

GUID TypeLibReader::Guid() {
    GUID g;
    g.Data1 = U32();
    g.Data2 = static_cast<std::uint16_t>(U16());
    g.Data3 = static_cast<std::uint16_t>(U16());
    for (auto& b : g.Data4) {
        b = static_cast<std::uint8_t>(m_in.U8());
    }
    return g;
}

std::string TypeLibReader::String() {
    const std::uint32_t index = U32();
    if (index >= m_strings.size()) {
        m_in.Fail();
        return {};
    }
    return m_strings[index];
}

TypeDesc TypeLibReader::Type() {
    TypeDesc t;
    t.vt = static_cast<VARTYPE>(U16());
    const std::uint32_t user = U32();
    if (!IsKnownVarType(t.vt) || (user != kNoString && user >= m_strings.size())) {
        m_in.Fail();
    } else if (user != kNoString) {
        t.userType = m_strings[user];
    }
    return t;
}

MemberDesc TypeLibReader::Member() {
    MemberDesc m;
    m.memid = static_cast<DISPID>(U32());
    m.name = String();
    const std::uint32_t kind = U16();
    if (!(kind == INVOKE_FUNC || kind == INVOKE_PROPERTYGET || kind == INVOKE_PROPERTYPUT)) {
        m_in.Fail();
    }
    m.invkind = static_cast<INVOKEKIND>(kind);
    m.flags = static_cast<int>(U16());
    m.returnType = Type();
    const std::uint32_t params = Fits(U16(), kMinParam);
    for (std::uint32_t i = 0; i < params && m_in.Ok(); ++i) {
        ParamDesc p;
        p.name = String();
        p.type = Type();
        m.params.push_back(std::move(p));
    }
    return m;
}

TypeInfoData TypeLibReader::Info() {
    TypeInfoData info;
    const std::uint32_t kind = U16();
    if (!(kind == TKIND_DISPATCH || kind == TKIND_COCLASS)) {
        m_in.Fail();
    }
    info.kind = static_cast<TYPEKIND>(kind);
    info.guid = Guid();
    info.name = String();
    const std::uint32_t members = Count(kMinMember);
    for (std::uint32_t i = 0; i < members && m_in.Ok(); ++i) {
        info.members.push_back(Member());
    }
    const std::uint32_t impls = Count(kMinImpl);
    for (std::uint32_t i = 0; i < impls && m_in.Ok(); ++i) {
        ImplTypeDesc impl;
        impl.iid = Guid();
        impl.flags = static_cast<int>(U32());
        info.implTypes.push_back(impl);
    }
    return info;
}

bool TypeLibReader::Header(TypeLibData& lib) {
    const std::span<const std::uint8_t> magic = m_in.Bytes(sizeof kMagic);
    if (!m_in.Has(kHeaderSize - sizeof kMagic) || std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0) {
        return false;
    }
    if (U16() != kVersion) {
        return false;
    }
    U16();
    lib.guid = Guid();
    lib.major = static_cast<WORD>(U16());
    lib.minor = static_cast<WORD>(U16());
    lib.lcid = U32();
    const std::uint32_t name = U32();
    const std::uint32_t help = U32();
    const std::uint32_t stringCount = U32();
    const std::uint32_t stringsOffset = U32();
    const std::uint32_t typeCount = U32();
    const std::uint32_t typesOffset = U32();

    // Counts are checked against the bytes behind their offsets before anything is allocated.
    if (!m_in.Seek(stringsOffset) || Fits(stringCount, kMinString) != stringCount) {
        return false;
    }
    m_strings.reserve(stringCount);
    for (std::uint32_t i = 0; i < stringCount && m_in.Ok(); ++i) {
        const std::span<const std::uint8_t> text = m_in.Bytes(U32());
        if (m_in.Ok()) {
            m_strings.emplace_back(reinterpret_cast<const char*>(text.data()), text.size());
        }
    }
    if (!m_in.Ok() || name >= m_strings.size() || help >= m_strings.size()) {
        return false;
    }
    lib.name = m_strings[name];
    lib.helpString = m_strings[help];
    if (!m_in.Seek(typesOffset) || Fits(typeCount, kMinType) != typeCount) {
        return false;
    }
    lib.types.resize(typeCount);
    return true;
}

std::optional<TypeLibData> TypeLibReader::Read() {
    TypeLibData lib;
    if (!Header(lib)) {
        return std::nullopt;
    }
    for (TypeInfoData& info : lib.types) {
        if (!m_in.Ok()) {
            break;
        }
        info = Info();
    }
    if (!m_in.Ok()) {
        return std::nullopt;
    }
    return lib;
}
