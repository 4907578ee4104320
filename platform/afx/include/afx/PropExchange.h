#pragma once
// Property exchange: one DoPropExchange function both loads and saves a control's persistent
// properties. Saved state is a byte image of our own format: the magic "PAVPROPS", the format
// version, the state version, then named, typed properties (pictures as their BMP bytes).
// Loading checks every length against the data; a damaged or truncated image is refused as a
// whole, and the control then loads every default.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>
#include "com/Variant.h"
#include "gdi/Gdi.h"

#pragma GCC visibility push(default)

class CPictureHolder;

class CPropExchange {
public:
    // Saving: collects the properties. Call Image() afterwards.
    static CPropExchange ForSaving();
    // Loading from `image`; nullopt when it is damaged or of another format.
    static std::optional<CPropExchange> ForLoading(const std::vector<std::uint8_t>& image);
    // Loading nothing: every exchange gives its default (a reset).
    static CPropExchange ForDefaults();

    bool IsLoading() const { return m_loading; }
    DWORD GetVersion() const { return m_version; }

    // Loading: `versionLoaded` gets the stored version (the default when the state has none).
    // Saving: stores `defaultVersion`. Returns false when the versions differ and `convert` is
    // false, as a control that cannot read other versions asks.
    bool ExchangeVersion(DWORD& versionLoaded, DWORD defaultVersion, bool convert = true);

    // Raw exchange of one property. Loading: the stored value of that name converted to `vt`,
    // or nullopt when absent or not convertible. Saving: records `value`.
    std::optional<VARIANT> Load(const std::string& name, VARTYPE vt) const;
    void Save(const std::string& name, const VARIANT& value);
    std::optional<std::vector<std::byte>> LoadBlob(const std::string& name) const;
    void SaveBlob(const std::string& name, std::vector<std::byte> bytes);

    std::vector<std::uint8_t> Image() const;

private:
    struct Stored {
        VARIANT value;
        std::vector<std::byte> blob;
        bool isBlob = false;
    };
    enum class Direction { Saving, Loading };
    explicit CPropExchange(Direction direction) : m_loading(direction == Direction::Loading) {}
    // A stored property's value from its tag and payload; nullopt for a tag or a size that no
    // saved image has.
    static std::optional<Stored> DecodeStored(std::uint8_t tag, std::span<const std::uint8_t> payload);

    bool m_loading;
    DWORD m_version = 0;
    bool m_hasVersion = false;
    std::vector<std::string> m_order;  // saving order
    std::map<std::string, Stored> m_props;
};

// Each returns true when the value was exchanged, false when a load fell back to the default.
bool PX_Short(CPropExchange* px, const char* name, short& value, short defaultValue);
bool PX_Short(CPropExchange* px, const char* name, short& value);
bool PX_Long(CPropExchange* px, const char* name, LONG& value, LONG defaultValue);
bool PX_Bool(CPropExchange* px, const char* name, BOOL& value, BOOL defaultValue);
bool PX_Bool(CPropExchange* px, const char* name, BOOL& value);
bool PX_Color(CPropExchange* px, const char* name, OLE_COLOR& value, OLE_COLOR defaultValue);
bool PX_String(CPropExchange* px, const char* name, std::string& value, const std::string& defaultValue);
// Loading without a stored picture makes `picture` hold the default's picture (the same object).
bool PX_Picture(CPropExchange* px, const char* name, CPictureHolder& picture, CPictureHolder& defaultPicture);
bool PX_Picture(CPropExchange* px, const char* name, CPictureHolder& picture);

#pragma GCC visibility pop
