#include "ComError.h"
#include "TypeLibKeys.h"
#include "com/TypeLibData.h"
#include "registry/Registry.h"
#include "sys/Errors.h"
#include "sys/Module.h"
#include "sys/Resources.h"
#include "sys/WholeFile.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

bool StartsWithMagic(const std::string& path) {
    char magic[4] = {};
    return ReadFileStart(path, magic, sizeof magic) && std::string(magic, 4) == "PTLB";
}

// The registered path for `libid` at the version and locale asked for: the exact minor version
// or a later one of the same major version; the exact locale, then the language-neutral one.
LONG FindRegisteredPath(const GUID& libid, WORD major, WORD minor, LCID lcid, std::string* path) {
    RegKey lib;
    LONG rc = RegOpenKeyEx(HKEY_CLASSES_ROOT, TypeLibKey(libid), 0, KEY_READ, lib.Out());
    if (rc != static_cast<LONG>(ERROR_SUCCESS)) {
        return rc;
    }
    std::string best;
    WORD bestMinor = 0;
    std::string version;
    for (DWORD i = 0; RegEnumKeyEx(lib.Get(), i, &version) == static_cast<LONG>(ERROR_SUCCESS); ++i) {
        unsigned maj = 0;
        unsigned min = 0;
        if (std::sscanf(version.c_str(), "%x.%x", &maj, &min) == 2 && maj == major && min >= minor &&
            (best.empty() || min > bestMinor)) {
            best = version;
            bestMinor = static_cast<WORD>(min);
        }
    }
    if (best.empty()) {
        return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
    }
    // Each locale once: for the language-neutral locale all three are the same.
    const LCID locales[] = {lcid, static_cast<LCID>(lcid & 0x3FF), LCID{0}};
    for (const LCID* tried = std::begin(locales); tried != std::end(locales); ++tried) {
        if (std::find(std::begin(locales), tried, *tried) == tried &&
            RegGetString(lib.Get(), best + "\\" + TypeLibLocaleName(*tried) + "\\win32", "", path) ==
                static_cast<LONG>(ERROR_SUCCESS)) {
            return static_cast<LONG>(ERROR_SUCCESS);
        }
    }
    return static_cast<LONG>(ERROR_FILE_NOT_FOUND);
}

}  // namespace

HRESULT LoadTypeLibFromMemory(const void* data, std::size_t size, ITypeLib** lib) {
    if (!lib) {
        return E_POINTER;
    }
    *lib = nullptr;
    if (!data && size > 0) {
        return E_POINTER;
    }
    auto parsed = ParseTypeLib({static_cast<const std::uint8_t*>(data), size});
    if (!parsed) {
        return ComError(TYPE_E_CANTLOADLIBRARY, "the type library image is damaged or not a type library");
    }
    return CreateTypeLib(std::move(*parsed), lib);
}

HRESULT LoadTypeLibFromFile(const std::string& path, ITypeLib** lib) {
    if (!lib) {
        return E_POINTER;
    }
    *lib = nullptr;
    const std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) {
        return ComError(TYPE_E_CANTLOADLIBRARY, "type library file " + path + " cannot be opened");
    }
    const HRESULT hr = LoadTypeLibFromMemory(bytes->data(), bytes->size(), lib);
    if (FAILED(hr)) {
        return ComError(hr, "type library file " + path + " is damaged or not a type library");
    }
    return hr;
}

HRESULT LoadTypeLibFromModule(const std::string& modulePath, int id, ITypeLib** lib) {
    if (!lib) {
        return E_POINTER;
    }
    *lib = nullptr;
    HMODULE module = LoadLibrary(modulePath);
    if (!module) {
        return ComError(TYPE_E_CANTLOADLIBRARY,
                        "module " + modulePath + " does not load: " + GetLastErrorText());
    }
    HRESULT hr = TYPE_E_CANTLOADLIBRARY;
    if (const auto resource = FindResource(module, ResourceType::TypeLib, id)) {
        hr = LoadTypeLibFromMemory(resource->data(), resource->size(), lib);
    }
    // The library was copied out of the resource, so the module may go.
    FreeLibrary(module);
    if (FAILED(hr)) {
        return ComError(hr, "module " + modulePath + " has no valid TYPELIB resource " + std::to_string(id));
    }
    return hr;
}

HRESULT LoadRegTypeLib(const GUID& libid, WORD major, WORD minor, LCID lcid, ITypeLib** lib) {
    if (!lib) {
        return E_POINTER;
    }
    *lib = nullptr;
    std::string path;
    if (FindRegisteredPath(libid, major, minor, lcid, &path) != static_cast<LONG>(ERROR_SUCCESS)) {
        return ComError(TYPE_E_LIBNOTREGISTERED, "type library " + GuidToString(libid) + " version " +
                                                     TypeLibVersionName(major, minor) + " is not registered");
    }
    return StartsWithMagic(path) ? LoadTypeLibFromFile(path, lib) : LoadTypeLibFromModule(path, 1, lib);
}
