#include "TypeLibReader.h"

#include "TypeLibFormat.h"

#include <cstring>

using namespace typelib_format;

bool TypeLibReader::Has(std::size_t size) {
    m_ok = m_ok && size <= m_image.size() - m_pos;
    return m_ok;
}

bool TypeLibReader::Seek(std::uint32_t offset) {
    m_ok = m_ok && offset <= m_image.size();
    if (m_ok) {
        m_pos = offset;
    }
    return m_ok;
}

std::uint32_t TypeLibReader::Bytes(int count) {
    if (!Has(static_cast<std::size_t>(count))) {
        return 0;
    }
    std::uint32_t v = 0;
    for (int i = 0; i < count; ++i) {
        v |= static_cast<std::uint32_t>(m_image[m_pos++]) << (8 * i);
    }
    return v;
}

std::uint32_t TypeLibReader::Fits(std::uint32_t n, std::size_t recordSize) {
    m_ok = m_ok && n <= (m_image.size() - m_pos) / recordSize;
    return m_ok ? n : 0;
}

GUID TypeLibReader::Guid() {
    GUID g;
    g.Data1 = U32();
    g.Data2 = static_cast<std::uint16_t>(U16());
    g.Data3 = static_cast<std::uint16_t>(U16());
    for (auto& b : g.Data4) {
        b = static_cast<std::uint8_t>(Bytes(1));
    }
    return g;
}

std::string TypeLibReader::String() {
    const std::uint32_t index = U32();
    if (index >= m_strings.size()) {
        m_ok = false;
        return {};
    }
    return m_strings[index];
}

TypeDesc TypeLibReader::Type() {
    TypeDesc t;
    t.vt = static_cast<VARTYPE>(U16());
    const std::uint32_t user = U32();
    if (!IsKnownVarType(t.vt) || (user != kNoString && user >= m_strings.size())) {
        m_ok = false;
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
    m_ok = m_ok && (kind == INVOKE_FUNC || kind == INVOKE_PROPERTYGET || kind == INVOKE_PROPERTYPUT);
    m.invkind = static_cast<INVOKEKIND>(kind);
    m.flags = static_cast<int>(U16());
    m.returnType = Type();
    const std::uint32_t params = Fits(U16(), kMinParam);
    for (std::uint32_t i = 0; i < params && m_ok; ++i) {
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
    m_ok = m_ok && (kind == TKIND_DISPATCH || kind == TKIND_COCLASS);
    info.kind = static_cast<TYPEKIND>(kind);
    info.guid = Guid();
    info.name = String();
    const std::uint32_t members = Count(kMinMember);
    for (std::uint32_t i = 0; i < members && m_ok; ++i) {
        info.members.push_back(Member());
    }
    const std::uint32_t impls = Count(kMinImpl);
    for (std::uint32_t i = 0; i < impls && m_ok; ++i) {
        ImplTypeDesc impl;
        impl.iid = Guid();
        impl.flags = static_cast<int>(U32());
        info.implTypes.push_back(impl);
    }
    return info;
}

bool TypeLibReader::Header(TypeLibData& lib) {
    if (!Has(kHeaderSize) || std::memcmp(m_image.data(), kMagic, sizeof kMagic) != 0) {
        return false;
    }
    m_pos = sizeof kMagic;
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
    if (!Seek(stringsOffset) || Fits(stringCount, kMinString) != stringCount) {
        return false;
    }
    m_strings.reserve(stringCount);
    for (std::uint32_t i = 0; i < stringCount && m_ok; ++i) {
        const std::uint32_t size = U32();
        if (Has(size)) {
            m_strings.emplace_back(reinterpret_cast<const char*>(m_image.data() + m_pos), size);
            m_pos += size;
        }
    }
    if (!m_ok || name >= m_strings.size() || help >= m_strings.size()) {
        return false;
    }
    lib.name = m_strings[name];
    lib.helpString = m_strings[help];
    if (!Seek(typesOffset) || Fits(typeCount, kMinType) != typeCount) {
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
        if (!m_ok) {
            break;
        }
        info = Info();
    }
    if (!m_ok) {
        return std::nullopt;
    }
    return lib;
}
