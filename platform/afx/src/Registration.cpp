#include "afx/Registration.h"

#include "afx/AfxModule.h"
#include "com/TypeInfo.h"
#include "registry/Registry.h"
#include "sys/Resources.h"

#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace {

std::string ClassKey(const CLSID& clsid) { return "CLSID\\" + GuidToString(clsid); }

// Creates `path` under HKEY_CLASSES_ROOT and sets its values (the empty name is the default
// value); false at the first failure.
bool WriteKey(const std::string& path,
              const std::vector<std::pair<std::string, std::string>>& values = {}) {
    RegKey key;
    if (RegCreateKeyEx(HKEY_CLASSES_ROOT, path, KEY_WRITE, key.out()) != ERROR_SUCCESS) {
        return false;
    }
    for (const auto& [name, value] : values) {
        if (RegSetString(key.get(), name, value) != ERROR_SUCCESS) {
            return false;
        }
    }
    return true;
}

bool WriteServer(HINSTANCE instance, const CLSID& clsid, const std::string& name, int regFlags) {
    std::vector<std::pair<std::string, std::string>> server{{"", AfxGetModulePath(instance)}};
    if (regFlags & afxRegApartmentThreading) {
        server.emplace_back("ThreadingModel", "Apartment");
    }
    return WriteKey(ClassKey(clsid), {{"", name}}) &&
           WriteKey(ClassKey(clsid) + "\\InprocServer32", server);
}

bool WriteProgId(const CLSID& clsid, const char* progId, const std::string& name) {
    if (!progId || !*progId) {
        return true;
    }
    return WriteKey(ClassKey(clsid) + "\\ProgID", {{"", progId}}) &&
           WriteKey(progId, {{"", name}}) &&
           WriteKey(std::string(progId) + "\\CLSID", {{"", GuidToString(clsid)}});
}

bool DeleteTree(const std::string& path) {
    const LONG result = RegDeleteTree(HKEY_CLASSES_ROOT, path);
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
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
    for (DWORD i = 0; RegEnumKeyEx(key, i, &name) == ERROR_SUCCESS; ++i) {
        names.push_back(name);
    }
    return names;
}

}  // namespace

BOOL AfxOleRegisterControlClass(HINSTANCE instance, const CLSID& clsid, const char* progId,
                                UINT typeNameId, UINT bitmapId, int regFlags, DWORD miscStatus,
                                const GUID& libid, WORD verMajor, WORD verMinor) {
    const std::string name = LoadString(instance, static_cast<int>(typeNameId));
    const std::string key = ClassKey(clsid);
    const bool ok =
        WriteServer(instance, clsid, name, regFlags) && WriteProgId(clsid, progId, name) &&
        WriteKey(key + "\\Control") &&
        WriteKey(key + "\\ToolboxBitmap32",
                 {{"", AfxGetModulePath(instance) + ", " + std::to_string(bitmapId)}}) &&
        WriteKey(key + "\\MiscStatus", {{"", "0"}}) &&
        WriteKey(key + "\\MiscStatus\\1", {{"", std::to_string(miscStatus)}}) &&
        WriteKey(key + "\\TypeLib", {{"", GuidToString(libid)}}) &&
        WriteKey(key + "\\Version",
                 {{"", std::to_string(verMajor) + "." + std::to_string(verMinor)}}) &&
        (!(regFlags & afxRegInsertable) || WriteKey(key + "\\Insertable"));
    return ok ? TRUE : FALSE;
}

BOOL AfxOleRegisterPropertyPageClass(HINSTANCE instance, const CLSID& clsid, UINT typeNameId,
                                     int regFlags) {
    const std::string name = LoadString(instance, static_cast<int>(typeNameId));
    return WriteServer(instance, clsid, name, regFlags) ? TRUE : FALSE;
}

BOOL AfxOleRegisterServerClass(HINSTANCE instance, const CLSID& clsid, const char* progId,
                               const std::string& typeName) {
    return WriteServer(instance, clsid, typeName, afxRegApartmentThreading) &&
                   WriteProgId(clsid, progId, typeName)
               ? TRUE
               : FALSE;
}

BOOL AfxOleUnregisterClass(const CLSID& clsid, const char* progId) {
    const bool classGone = DeleteTree(ClassKey(clsid));
    const bool progIdGone = !progId || !*progId || DeleteTree(progId);
    return classGone && progIdGone ? TRUE : FALSE;
}

BOOL AfxOleRegisterTypeLib(HINSTANCE instance, const GUID& libid, const char* fileName,
                           const char* helpDir) {
    const std::string path = fileName && *fileName ? fileName : AfxGetModulePath(instance);
    ComPtr<ITypeLib> lib;
    if (FAILED(LoadTypeLibFromModule(path, 1, lib.put()))) {
        return FALSE;
    }
    TLIBATTR attr;
    if (FAILED(lib->GetLibAttr(&attr)) || attr.guid != libid) {
        return FALSE;
    }
    const std::string help = helpDir ? helpDir : FolderOf(path);
    return SUCCEEDED(RegisterTypeLib(lib.get(), path, help)) ? TRUE : FALSE;
}

BOOL AfxOleUnregisterTypeLib(const GUID& libid) {
    RegKey lib;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, "TypeLib\\" + GuidToString(libid), 0, KEY_READ,
                     lib.out()) != ERROR_SUCCESS) {
        return FALSE;
    }
    struct Registered {
        WORD major;
        WORD minor;
        LCID lcid;
    };
    std::vector<Registered> found;
    for (const std::string& version : SubKeys(lib.get())) {
        const std::size_t dot = version.find('.');
        const auto major = ParseHex(version.substr(0, dot));
        const auto minor = dot == std::string::npos ? std::nullopt
                                                    : ParseHex(version.substr(dot + 1));
        RegKey versionKey;
        if (!major || !minor ||
            RegOpenKeyEx(lib.get(), version, 0, KEY_READ, versionKey.out()) != ERROR_SUCCESS) {
            continue;
        }
        for (const std::string& locale : SubKeys(versionKey.get())) {
            if (const auto lcid = ParseHex(locale)) {
                found.push_back({static_cast<WORD>(*major), static_cast<WORD>(*minor),
                                 static_cast<LCID>(*lcid)});
            }
        }
    }
    lib.reset();
    bool all = !found.empty();
    for (const Registered& r : found) {
        all = SUCCEEDED(UnRegisterTypeLib(libid, r.major, r.minor, r.lcid)) && all;
    }
    return all ? TRUE : FALSE;
}
