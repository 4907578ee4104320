#include "ComError.h"
#include "TypeLibKeys.h"
#include "com/NoCase.h"
#include "com/TypeInfo.h"
#include "registry/Registry.h"
#include "sys/Errors.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Dispatch interfaces are marshalled by the platform's generic dispatch proxy.
constexpr const char* kDispatchProxy = "{00020420-0000-0000-C000-000000000046}";

constexpr LONG kSuccess = static_cast<LONG>(ERROR_SUCCESS);

// Sets the default value (or the named value) of HKEY_CLASSES_ROOT\`key`, creating the key.
LONG SetClassesString(const std::string& key, const std::string& name, const std::string& value) {
    RegKey created;
    const LONG rc = RegCreateKeyEx(HKEY_CLASSES_ROOT, key, KEY_WRITE, created.Out());
    return rc == kSuccess ? RegSetString(created.Get(), name, value) : rc;
}

HRESULT WriteFailure(LONG rc, const std::string& key) {
    return ComError(HRESULT_FROM_WIN32(static_cast<DWORD>(rc)),
                    "cannot write HKEY_CLASSES_ROOT\\" + key + ": " + GetLastErrorText());
}

struct DispatchInterface {
    IID iid;
    std::string name;
};

std::vector<DispatchInterface> DispatchInterfaces(ITypeLib* lib) {
    std::vector<DispatchInterface> found;
    for (UINT i = 0; i < lib->GetTypeInfoCount(); ++i) {
        ComPtr<ITypeInfo> info;
        TYPEKIND kind = TKIND_COCLASS;
        DispatchInterface entry;
        if (SUCCEEDED(lib->GetTypeInfo(i, info.put())) && SUCCEEDED(info->GetTypeKind(&kind)) &&
            kind == TKIND_DISPATCH && SUCCEEDED(info->GetGuid(&entry.iid)) &&
            SUCCEEDED(info->GetName(&entry.name))) {
            found.push_back(std::move(entry));
        }
    }
    return found;
}

bool HasSubkeys(HKEY parent, const std::string& key) {
    RegKey opened;
    std::string name;
    return RegOpenKeyEx(parent, key, 0, KEY_READ, opened.Out()) == kSuccess &&
           RegEnumKeyEx(opened.Get(), 0, &name) == kSuccess;
}

// Removes the Interface entries that point at `libid`; entries another library took over stay.
void UnregisterInterfaces(const GUID& libid, WORD major, WORD minor, LCID lcid) {
    ComPtr<ITypeLib> lib;
    if (FAILED(LoadRegTypeLib(libid, major, minor, lcid, lib.put()))) {
        return;
    }
    for (const DispatchInterface& itf : DispatchInterfaces(lib.get())) {
        RegKey typeLib;
        std::string owner;
        if (RegOpenKeyEx(HKEY_CLASSES_ROOT, InterfaceKey(itf.iid) + "\\TypeLib", 0, KEY_READ,
                         typeLib.Out()) == kSuccess &&
            RegQueryString(typeLib.Get(), "", &owner) == kSuccess && GuidFromString(owner) == libid) {
            typeLib.Reset();
            RegDeleteTree(HKEY_CLASSES_ROOT, InterfaceKey(itf.iid));
        }
    }
}

std::optional<unsigned long> ParseHex(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 16);
    return *end == '\0' ? std::optional(value) : std::nullopt;
}

std::vector<std::string> SubKeys(HKEY key) {
    std::vector<std::string> names;
    std::string name;
    for (DWORD i = 0; RegEnumKeyEx(key, i, &name) == kSuccess; ++i) {
        names.push_back(name);
    }
    return names;
}

struct RegisteredVersion {
    WORD major;
    WORD minor;
    LCID lcid;
};

// The versions and locales under TypeLib\{libid}: "<major>.<minor>\<lcid>", all in hex.
std::vector<RegisteredVersion> RegisteredVersions(const GUID& libid) {
    std::vector<RegisteredVersion> found;
    RegKey lib;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, TypeLibKey(libid), 0, KEY_READ, lib.Out()) != kSuccess) {
        return found;
    }
    for (const std::string& version : SubKeys(lib.Get())) {
        const std::size_t dot = version.find('.');
        const auto major = ParseHex(version.substr(0, dot));
        const auto minor = dot == std::string::npos ? std::nullopt : ParseHex(version.substr(dot + 1));
        RegKey versionKey;
        if (!major || !minor || RegOpenKeyEx(lib.Get(), version, 0, KEY_READ, versionKey.Out()) != kSuccess) {
            continue;
        }
        for (const std::string& locale : SubKeys(versionKey.Get())) {
            if (const auto lcid = ParseHex(locale)) {
                found.push_back(
                    {static_cast<WORD>(*major), static_cast<WORD>(*minor), static_cast<LCID>(*lcid)});
            }
        }
    }
    return found;
}

}  // namespace

HRESULT RegisterTypeLib(ITypeLib* lib, const std::string& modulePath, const std::string& helpDir) {
    if (!lib) {
        return E_POINTER;
    }
    TLIBATTR attr;
    std::string name;
    if (FAILED(lib->GetLibAttr(&attr)) || FAILED(lib->GetName(&name))) {
        return ComError(E_INVALIDARG, "the type library gives no attributes");
    }
    const std::string version = TypeLibVersionName(attr.wMajorVerNum, attr.wMinorVerNum);
    const std::string base = TypeLibKey(attr.guid) + "\\" + version;
    const std::string help =
        helpDir.empty() ? std::filesystem::path(modulePath).parent_path().string() : helpDir;
    const std::vector<std::pair<std::string, std::string>> entries = {
        {base, name},
        {base + "\\" + TypeLibLocaleName(attr.lcid) + "\\win32", modulePath},
        {base + "\\FLAGS", "0"},
        {base + "\\HELPDIR", help},
    };
    for (const auto& [key, value] : entries) {
        if (const LONG rc = SetClassesString(key, "", value); rc != kSuccess) {
            return WriteFailure(rc, key);
        }
    }
    const std::string libText = GuidToString(attr.guid);
    for (const DispatchInterface& itf : DispatchInterfaces(lib)) {
        const std::string key = InterfaceKey(itf.iid);
        const std::vector<std::pair<std::string, std::pair<std::string, std::string>>> values = {
            {key, {"", itf.name}},
            {key + "\\ProxyStubClsid32", {"", kDispatchProxy}},
            {key + "\\TypeLib", {"", libText}},
            {key + "\\TypeLib", {"Version", version}},
        };
        for (const auto& [subKey, value] : values) {
            if (const LONG rc = SetClassesString(subKey, value.first, value.second); rc != kSuccess) {
                return WriteFailure(rc, subKey);
            }
        }
    }
    return S_OK;
}

HRESULT UnRegisterTypeLib(const GUID& libid, WORD major, WORD minor, LCID lcid) {
    const std::string libKey = TypeLibKey(libid);
    const std::string version = TypeLibVersionName(major, minor);
    {
        RegKey opened;
        if (RegOpenKeyEx(HKEY_CLASSES_ROOT, libKey + "\\" + version, 0, KEY_READ, opened.Out()) != kSuccess) {
            return ComError(TYPE_E_LIBNOTREGISTERED, "type library " + GuidToString(libid) + " version " +
                                                         version + " is not registered");
        }
    }
    UnregisterInterfaces(libid, major, minor, lcid);
    RegKey lib;
    if (const LONG rc = RegOpenKeyEx(HKEY_CLASSES_ROOT, libKey, 0, KEY_ALL_ACCESS, lib.Out());
        rc != kSuccess) {
        return WriteFailure(rc, libKey);
    }
    RegDeleteTree(lib.Get(), version + "\\" + TypeLibLocaleName(lcid));
    // The version goes once no locale is left in it; the library key once no version is left.
    RegKey versionKey;
    bool localeLeft = false;
    if (RegOpenKeyEx(lib.Get(), version, 0, KEY_READ, versionKey.Out()) == kSuccess) {
        std::string sub;
        for (DWORD i = 0; RegEnumKeyEx(versionKey.Get(), i, &sub) == kSuccess; ++i) {
            localeLeft = localeLeft || (!EqualsNoCase(sub, "FLAGS") && !EqualsNoCase(sub, "HELPDIR"));
        }
    }
    versionKey.Reset();
    if (!localeLeft) {
        if (const LONG rc = RegDeleteTree(lib.Get(), version); rc != kSuccess) {
            return WriteFailure(rc, libKey + "\\" + version);
        }
    }
    lib.Reset();
    if (!HasSubkeys(HKEY_CLASSES_ROOT, libKey)) {
        RegDeleteTree(HKEY_CLASSES_ROOT, libKey);
    }
    return S_OK;
}

HRESULT UnRegisterTypeLibVersions(const GUID& libid) {
    const std::vector<RegisteredVersion> found = RegisteredVersions(libid);
    if (found.empty()) {
        return ComError(TYPE_E_LIBNOTREGISTERED,
                        "type library " + GuidToString(libid) + " is not registered");
    }
    HRESULT result = S_OK;
    for (const RegisteredVersion& r : found) {
        const HRESULT hr = UnRegisterTypeLib(libid, r.major, r.minor, r.lcid);
        if (FAILED(hr) && SUCCEEDED(result)) {
            result = hr;
        }
    }
    return result;
}
