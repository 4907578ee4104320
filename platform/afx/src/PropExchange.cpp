#include "afx/PropExchange.h"

#include "afx/Picture.h"
#include "afx/PictureHolder.h"

#include <cstring>

namespace {

constexpr char kMagic[8] = {'P', 'A', 'V', 'P', 'R', 'O', 'P', 'S'};
constexpr std::uint32_t kFormatVersion = 1;
constexpr std::size_t kMaxName = 255;

enum class Tag : std::uint8_t { I2 = 1, I4 = 2, Bool = 3, Str = 4, Blob = 5, R4 = 6 };

class Writer {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        m_out.insert(m_out.end(), p, p + size);
    }
    void U8(std::uint8_t v) { m_out.push_back(v); }
    void U16(std::uint32_t v) {
        U8(static_cast<std::uint8_t>(v & 0xFF));
        U8(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    void U32(std::uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    std::vector<std::uint8_t> Take() { return std::move(m_out); }

private:
    std::vector<std::uint8_t> m_out;
};

// Reads forward through the image; every read checks the bytes left first.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& data) : m_data(data) {}
    bool Has(std::size_t n) const { return n <= m_data.size() - m_pos; }
    bool AtEnd() const { return m_pos == m_data.size(); }
    bool U8(std::uint8_t* v) {
        if (!Has(1)) return false;
        *v = m_data[m_pos++];
        return true;
    }
    bool U16(std::uint32_t* v) {
        std::uint8_t a = 0, b = 0;
        if (!U8(&a) || !U8(&b)) return false;
        *v = a | (static_cast<std::uint32_t>(b) << 8);
        return true;
    }
    bool U32(std::uint32_t* v) {
        std::uint32_t lo = 0, hi = 0;
        if (!U16(&lo) || !U16(&hi)) return false;
        *v = lo | (hi << 16);
        return true;
    }
    bool Span(std::size_t n, const std::uint8_t** at) {
        if (!Has(n)) return false;
        *at = m_data.data() + m_pos;
        m_pos += n;
        return true;
    }

private:
    const std::vector<std::uint8_t>& m_data;
    std::size_t m_pos = 0;
};

std::uint32_t LittleEndian(const std::uint8_t* p, std::size_t n) {
    std::uint32_t v = 0;
    for (std::size_t i = n; i-- > 0;) v = (v << 8) | p[i];
    return v;
}

}  // namespace

CPropExchange CPropExchange::ForSaving() { return CPropExchange(false); }

CPropExchange CPropExchange::ForDefaults() { return CPropExchange(true); }

std::optional<CPropExchange> CPropExchange::ForLoading(const std::vector<std::uint8_t>& image) {
    Reader in(image);
    const std::uint8_t* magic = nullptr;
    std::uint32_t format = 0, version = 0, count = 0;
    if (!in.Span(sizeof kMagic, &magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 ||
        !in.U32(&format) || format != kFormatVersion || !in.U32(&version) || !in.U32(&count)) {
        return std::nullopt;
    }
    CPropExchange px(true);
    px.m_version = version;
    px.m_hasVersion = true;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t nameLength = 0, size = 0;
        std::uint8_t tag = 0;
        const std::uint8_t* name = nullptr;
        const std::uint8_t* payload = nullptr;
        if (!in.U16(&nameLength) || nameLength == 0 || nameLength > kMaxName ||
            !in.Span(nameLength, &name) || !in.U8(&tag) || !in.U32(&size) ||
            !in.Span(size, &payload)) {
            return std::nullopt;
        }
        Stored stored;
        switch (static_cast<Tag>(tag)) {
        case Tag::I2:
            if (size != 2) return std::nullopt;
            stored.value = VARIANT::I2(static_cast<std::int16_t>(LittleEndian(payload, 2)));
            break;
        case Tag::I4:
            if (size != 4) return std::nullopt;
            stored.value = VARIANT::I4(static_cast<std::int32_t>(LittleEndian(payload, 4)));
            break;
        case Tag::Bool:
            if (size != 1 || payload[0] > 1) return std::nullopt;
            stored.value = VARIANT::Bool(payload[0] == 1);
            break;
        case Tag::R4: {
            if (size != 4) return std::nullopt;
            const std::uint32_t bits = LittleEndian(payload, 4);
            float f = 0;
            std::memcpy(&f, &bits, sizeof f);
            stored.value = VARIANT::R4(f);
            break;
        }
        case Tag::Str:
            stored.value = VARIANT::Str(std::string(reinterpret_cast<const char*>(payload), size));
            break;
        case Tag::Blob:
            stored.isBlob = true;
            stored.blob.assign(reinterpret_cast<const std::byte*>(payload),
                               reinterpret_cast<const std::byte*>(payload) + size);
            break;
        default:
            return std::nullopt;
        }
        const std::string key(reinterpret_cast<const char*>(name), nameLength);
        if (!px.m_props.emplace(key, std::move(stored)).second) {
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
    Writer out;
    out.Bytes(kMagic, sizeof kMagic);
    out.U32(kFormatVersion);
    out.U32(m_version);
    out.U32(static_cast<std::uint32_t>(m_order.size()));
    for (const std::string& name : m_order) {
        const Stored& stored = m_props.at(name);
        out.U16(static_cast<std::uint32_t>(name.size()));
        out.Bytes(name.data(), name.size());
        if (stored.isBlob) {
            out.U8(static_cast<std::uint8_t>(Tag::Blob));
            out.U32(static_cast<std::uint32_t>(stored.blob.size()));
            out.Bytes(stored.blob.data(), stored.blob.size());
            continue;
        }
        const VARIANT& v = stored.value;
        switch (v.vt) {
        case VT_I2:
            out.U8(static_cast<std::uint8_t>(Tag::I2));
            out.U32(2);
            out.U16(static_cast<std::uint16_t>(v.iVal));
            break;
        case VT_BOOL:
            out.U8(static_cast<std::uint8_t>(Tag::Bool));
            out.U32(1);
            out.U8(v.boolVal ? 1 : 0);
            break;
        case VT_R4: {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &v.fltVal, sizeof bits);
            out.U8(static_cast<std::uint8_t>(Tag::R4));
            out.U32(4);
            out.U32(bits);
            break;
        }
        case VT_BSTR:
            out.U8(static_cast<std::uint8_t>(Tag::Str));
            out.U32(static_cast<std::uint32_t>(v.bstrVal.size()));
            out.Bytes(v.bstrVal.data(), v.bstrVal.size());
            break;
        default:
            out.U8(static_cast<std::uint8_t>(Tag::I4));
            out.U32(4);
            out.U32(static_cast<std::uint32_t>(v.lVal));
            break;
        }
    }
    return out.Take();
}

// --- PX_ functions ---

namespace {

template <class T, class Make, class Read>
bool Exchange(CPropExchange* px, const char* name, T& value, const std::optional<T>& fallback,
              VARTYPE vt, Make make, Read read) {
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
    return Exchange<short>(px, name, value, defaultValue, VT_I2,
                           [](short v) { return VARIANT::I2(v); },
                           [](const VARIANT& v) { return static_cast<short>(v.iVal); });
}

bool PX_Short(CPropExchange* px, const char* name, short& value) {
    return Exchange<short>(px, name, value, std::nullopt, VT_I2,
                           [](short v) { return VARIANT::I2(v); },
                           [](const VARIANT& v) { return static_cast<short>(v.iVal); });
}

bool PX_Long(CPropExchange* px, const char* name, LONG& value, LONG defaultValue) {
    return Exchange<LONG>(px, name, value, defaultValue, VT_I4,
                          [](LONG v) { return VARIANT::I4(v); },
                          [](const VARIANT& v) { return static_cast<LONG>(v.lVal); });
}

bool PX_Bool(CPropExchange* px, const char* name, BOOL& value, BOOL defaultValue) {
    return Exchange<BOOL>(px, name, value, defaultValue, VT_BOOL,
                          [](BOOL v) { return VARIANT::Bool(v != FALSE); },
                          [](const VARIANT& v) { return v.boolVal ? TRUE : FALSE; });
}

bool PX_Bool(CPropExchange* px, const char* name, BOOL& value) {
    return Exchange<BOOL>(px, name, value, std::nullopt, VT_BOOL,
                          [](BOOL v) { return VARIANT::Bool(v != FALSE); },
                          [](const VARIANT& v) { return v.boolVal ? TRUE : FALSE; });
}

bool PX_Color(CPropExchange* px, const char* name, OLE_COLOR& value, OLE_COLOR defaultValue) {
    return Exchange<OLE_COLOR>(
        px, name, value, defaultValue, VT_I4,
        [](OLE_COLOR v) { return VARIANT::Color(v); },
        [](const VARIANT& v) { return static_cast<OLE_COLOR>(v.lVal); });
}

bool PX_String(CPropExchange* px, const char* name, std::string& value,
               const std::string& defaultValue) {
    return Exchange<std::string>(px, name, value, defaultValue, VT_BSTR,
                                 [](const std::string& v) { return VARIANT::Str(v); },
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
    ComPtr<IPictureDisp> fallback =
        ComPtr<IPictureDisp>::adopt(defaultPicture.GetPictureDispatch());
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
