#include "afx/PropExchange.h"

#include "afx/Picture.h"
#include "afx/PictureHolder.h"
#include "sys/ByteStream.h"

#include <cstring>
#include <iterator>

namespace {

constexpr char kMagic[8] = {'P', 'A', 'V', 'P', 'R', 'O', 'P', 'S'};
constexpr std::uint32_t kFormatVersion = 1;
constexpr std::size_t kMaxName = 255;

enum class Tag : std::uint8_t { I2 = 1, I4 = 2, Bool = 3, Str = 4, Blob = 5, R4 = 6 };

}  // namespace

CPropExchange CPropExchange::ForSaving() {
    return CPropExchange(Direction::Saving);
}

CPropExchange CPropExchange::ForDefaults() {
    return CPropExchange(Direction::Loading);
}

std::optional<CPropExchange::Stored> CPropExchange::DecodeStored(std::uint8_t tag,
                                                                 std::span<const std::uint8_t> payload) {
    ByteReader value(payload);
    Stored stored;
    switch (static_cast<Tag>(tag)) {
    case Tag::I2:
        if (payload.size() != 2)
            return std::nullopt;
        stored.value = VARIANT::I2(static_cast<std::int16_t>(value.U16()));
        break;
    case Tag::I4:
        if (payload.size() != 4)
            return std::nullopt;
        stored.value = VARIANT::I4(static_cast<std::int32_t>(value.U32()));
        break;
    case Tag::Bool:
        if (payload.size() != 1 || payload[0] > 1)
            return std::nullopt;
        stored.value = VARIANT::Bool(payload[0] == 1);
        break;
    case Tag::R4: {
        if (payload.size() != 4)
            return std::nullopt;
        const std::uint32_t bits = value.U32();
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        stored.value = VARIANT::R4(f);
        break;
    }
    case Tag::Str:
        stored.value =
            VARIANT::Str(std::string(reinterpret_cast<const char*>(payload.data()), payload.size()));
        break;
    case Tag::Blob:
        stored.isBlob = true;
        stored.blob.assign(reinterpret_cast<const std::byte*>(payload.data()),
                           reinterpret_cast<const std::byte*>(payload.data()) + payload.size());
        break;
    default: return std::nullopt;
    }
    return stored;
}

std::optional<CPropExchange> CPropExchange::ForLoading(const std::vector<std::uint8_t>& image) {
    ByteReader in(image);
    const std::span<const std::uint8_t> magic = in.Bytes(sizeof kMagic);
    const std::uint32_t format = in.U32();
    const std::uint32_t version = in.U32();
    const std::uint32_t count = in.U32();
    if (!in.Ok() || std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0 || format != kFormatVersion) {
        return std::nullopt;
    }
    CPropExchange px(Direction::Loading);
    px.m_version = version;
    px.m_hasVersion = true;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t nameLength = in.U16();
        if (nameLength == 0 || nameLength > kMaxName) {
            return std::nullopt;
        }
        const std::span<const std::uint8_t> name = in.Bytes(nameLength);
        const std::uint32_t tag = in.U8();
        const std::span<const std::uint8_t> payload = in.Bytes(in.U32());
        std::optional<Stored> stored =
            in.Ok() ? DecodeStored(static_cast<std::uint8_t>(tag), payload) : std::nullopt;
        if (!stored) {
            return std::nullopt;
        }
        const std::string key(reinterpret_cast<const char*>(name.data()), name.size());
        if (!px.m_props.emplace(key, std::move(*stored)).second) {
            return std::nullopt;  // a name twice: not an image we wrote
        }
    }
    if (!in.AtEnd()) {
        return std::nullopt;
    }
    return px;
}

bool CPropExchange::ExchangeVersion(DWORD& versionLoaded, DWORD defaultVersion, bool convert) {
    if (!m_loading) {
        m_version = defaultVersion;
        m_hasVersion = true;
        versionLoaded = defaultVersion;
        return true;
    }
    versionLoaded = m_hasVersion ? m_version : defaultVersion;
    return convert || versionLoaded == defaultVersion;
}

std::optional<VARIANT> CPropExchange::Load(const std::string& name, VARTYPE vt) const {
    const auto found = m_props.find(name);
    if (found == m_props.end() || found->second.isBlob) {
        return std::nullopt;
    }
    VARIANT converted;
    if (FAILED(VariantChangeType(&converted, &found->second.value, 0, vt))) {
        return std::nullopt;
    }
    return converted;
}

void CPropExchange::Save(const std::string& name, const VARIANT& value) {
    if (!m_props.contains(name)) {
        m_order.push_back(name);
    }
    Stored stored;
    stored.value = value;
    m_props[name] = std::move(stored);
}

std::optional<std::vector<std::byte>> CPropExchange::LoadBlob(const std::string& name) const {
    const auto found = m_props.find(name);
    if (found == m_props.end() || !found->second.isBlob) {
        return std::nullopt;
    }
    return found->second.blob;
}

void CPropExchange::SaveBlob(const std::string& name, std::vector<std::byte> bytes) {
    if (!m_props.contains(name)) {
        m_order.push_back(name);
    }
    Stored stored;
    stored.isBlob = true;
    stored.blob = std::move(bytes);
    m_props[name] = std::move(stored);
}

std::vector<std::uint8_t> CPropExchange::Image() const {
    // Starting from the magic rather than appending it to an empty vector: GCC 12 at -O3 took
    // that first append for an overflow.
    std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
    AppendU32(out, kFormatVersion);
    AppendU32(out, m_version);
    AppendU32(out, static_cast<std::uint32_t>(m_order.size()));
    for (const std::string& name : m_order) {
        const Stored& stored = m_props.at(name);
        AppendU16(out, static_cast<std::uint32_t>(name.size()));
        AppendBytes(out, name.data(), name.size());
        if (stored.isBlob) {
            out.push_back(static_cast<std::uint8_t>(Tag::Blob));
            AppendU32(out, static_cast<std::uint32_t>(stored.blob.size()));
            AppendBytes(out, stored.blob.data(), stored.blob.size());
            continue;
        }
        const VARIANT& v = stored.value;
        switch (v.vt) {
        case VT_I2:
            out.push_back(static_cast<std::uint8_t>(Tag::I2));
            AppendU32(out, 2);
            AppendU16(out, static_cast<std::uint16_t>(v.iVal));
            break;
        case VT_BOOL:
            out.push_back(static_cast<std::uint8_t>(Tag::Bool));
            AppendU32(out, 1);
            out.push_back(v.boolVal ? 1 : 0);
            break;
        case VT_R4: {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &v.fltVal, sizeof bits);
            out.push_back(static_cast<std::uint8_t>(Tag::R4));
            AppendU32(out, 4);
            AppendU32(out, bits);
            break;
        }
        case VT_BSTR:
            out.push_back(static_cast<std::uint8_t>(Tag::Str));
            AppendU32(out, static_cast<std::uint32_t>(v.bstrVal.size()));
            AppendBytes(out, v.bstrVal.data(), v.bstrVal.size());
            break;
        default:
            out.push_back(static_cast<std::uint8_t>(Tag::I4));
            AppendU32(out, 4);
            AppendU32(out, static_cast<std::uint32_t>(v.lVal));
            break;
        }
    }
    return out;
}

// --- PX_ functions ---

namespace {

template <class T, class Make, class Read>
bool Exchange(CPropExchange* px, const char* name, T& value, const std::optional<T>& fallback, VARTYPE vt,
              Make make, Read read) {
    if (!px->IsLoading()) {
        px->Save(name, make(value));
        return true;
    }
    if (const std::optional<VARIANT> stored = px->Load(name, vt)) {
        value = read(*stored);
        return true;
    }
    if (fallback) {
        value = *fallback;
    }
    return false;
}

}  // namespace

bool PX_Short(CPropExchange* px, const char* name, short& value, short defaultValue) {
    return Exchange<short>(
        px, name, value, defaultValue, VT_I2, [](short v) { return VARIANT::I2(v); },
        [](const VARIANT& v) { return static_cast<short>(v.iVal); });
}

bool PX_Short(CPropExchange* px, const char* name, short& value) {
    return Exchange<short>(
        px, name, value, std::nullopt, VT_I2, [](short v) { return VARIANT::I2(v); },
        [](const VARIANT& v) { return static_cast<short>(v.iVal); });
}

bool PX_Long(CPropExchange* px, const char* name, LONG& value, LONG defaultValue) {
    return Exchange<LONG>(
        px, name, value, defaultValue, VT_I4, [](LONG v) { return VARIANT::I4(v); },
        [](const VARIANT& v) { return static_cast<LONG>(v.lVal); });
}

bool PX_Bool(CPropExchange* px, const char* name, BOOL& value, BOOL defaultValue) {
    return Exchange<BOOL>(
        px, name, value, defaultValue, VT_BOOL, [](BOOL v) { return VARIANT::Bool(v != FALSE); },
        [](const VARIANT& v) { return v.boolVal ? TRUE : FALSE; });
}

bool PX_Bool(CPropExchange* px, const char* name, BOOL& value) {
    return Exchange<BOOL>(
        px, name, value, std::nullopt, VT_BOOL, [](BOOL v) { return VARIANT::Bool(v != FALSE); },
        [](const VARIANT& v) { return v.boolVal ? TRUE : FALSE; });
}

bool PX_Color(CPropExchange* px, const char* name, OLE_COLOR& value, OLE_COLOR defaultValue) {
    return Exchange<OLE_COLOR>(
        px, name, value, defaultValue, VT_I4, [](OLE_COLOR v) { return VARIANT::Color(v); },
        [](const VARIANT& v) { return static_cast<OLE_COLOR>(v.lVal); });
}

bool PX_String(CPropExchange* px, const char* name, std::string& value, const std::string& defaultValue) {
    return Exchange<std::string>(
        px, name, value, defaultValue, VT_BSTR, [](const std::string& v) { return VARIANT::Str(v); },
        [](const VARIANT& v) { return v.bstrVal; });
}

namespace {

bool LoadPicture(CPropExchange* px, const char* name, CPictureHolder& picture) {
    const std::optional<std::vector<std::byte>> bytes = px->LoadBlob(name);
    if (!bytes) {
        return false;
    }
    if (bytes->empty()) {
        return picture.CreateEmpty();
    }
    ComPtr<IPictureDisp> loaded;
    if (FAILED(OleLoadPictureFromBytes(*bytes, loaded.put()))) {
        return false;
    }
    picture.SetPictureDispatch(loaded.get());
    return true;
}

}  // namespace

bool PX_Picture(CPropExchange* px, const char* name, CPictureHolder& picture,
                CPictureHolder& defaultPicture) {
    if (!px->IsLoading()) {
        ComPtr<IPictureDisp> held = ComPtr<IPictureDisp>::adopt(picture.GetPictureDispatch());
        std::vector<std::byte> bytes;
        if (held) {
            OleSavePictureToBytes(held.get(), &bytes);
        }
        px->SaveBlob(name, std::move(bytes));
        return true;
    }
    if (LoadPicture(px, name, picture)) {
        return true;
    }
    ComPtr<IPictureDisp> fallback = ComPtr<IPictureDisp>::adopt(defaultPicture.GetPictureDispatch());
    picture.SetPictureDispatch(fallback.get());
    return false;
}

bool PX_Picture(CPropExchange* px, const char* name, CPictureHolder& picture) {
    if (!px->IsLoading()) {
        CPictureHolder none;
        return PX_Picture(px, name, picture, none);
    }
    return LoadPicture(px, name, picture);
}
