// helpassoc.so: registers the help file association (".hlp" files open in the help viewer beside
// this module) and unregisters it again, so that the association comes and goes with the
// installed files like any self-registering module's registration. The type another program had
// given ".hlp" is kept in a value of our type's key and given back at unregistration, unless a
// program took the extension over since.
#include "com/Status.h"
#include "registry/Registry.h"
#include "sys/Files.h"
#include "sys/Module.h"

#include <optional>
#include <string>

namespace {

constexpr const char* Extension = ".hlp";
constexpr const char* FileType = "Quintor.HelpFile";
// Under FileType: the type ".hlp" had before we took it, when it had one.
constexpr const char* PreviousTypeValue = "PreviousType";

#define PAV_EXPORT extern "C" __attribute__((visibility("default")))

std::string ViewerPath() {
    static const int anchor = 0;
    const std::string module = ModulePath(ModuleFromAddress(&anchor));
    return module.empty() ? module : module.substr(0, module.rfind('/') + 1) + "helpview";
}

// The default value of HKCR\`key`, none when the key or the value is not there.
std::optional<std::string> DefaultOf(const std::string& key) {
    RegKey opened;
    std::string value;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key, 0, KEY_QUERY_VALUE, opened.out()) != ERROR_SUCCESS ||
        RegQueryString(opened.get(), "", &value) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return value;
}

LONG SetString(const std::string& key, const std::string& name, const std::string& value) {
    RegKey opened;
    LONG rc = RegCreateKeyEx(HKEY_CLASSES_ROOT, key, KEY_WRITE, opened.out());
    return rc == ERROR_SUCCESS ? RegSetString(opened.get(), name, value) : rc;
}

bool Gone(LONG rc) {
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

// Keeps the type another program gave ".hlp"; a registration over our own keeps what was kept.
LONG KeepPreviousType() {
    const std::optional<std::string> current = DefaultOf(Extension);
    if (!current || *current == FileType) {
        return ERROR_SUCCESS;
    }
    return SetString(FileType, PreviousTypeValue, *current);
}

// The type kept at registration, none when ".hlp" had none.
std::optional<std::string> KeptType() {
    RegKey type;
    std::string kept;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, FileType, 0, KEY_QUERY_VALUE, type.out()) != ERROR_SUCCESS ||
        RegQueryString(type.get(), PreviousTypeValue, &kept) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return kept;
}

// Puts back what ".hlp" was before we took it: the kept type, or no association at all (other
// programs' entries under the extension stay).
LONG GiveBackExtension() {
    if (const std::optional<std::string> previous = KeptType()) {
        return SetString(Extension, "", *previous);
    }
    RegKey extension;
    if (LONG rc = RegOpenKeyEx(HKEY_CLASSES_ROOT, Extension, 0, KEY_ALL_ACCESS, extension.out()); rc != ERROR_SUCCESS) {
        return rc;
    }
    // Our default value sorts first; anything after it, or any subkey, is another program's.
    std::string name;
    std::string child;
    DWORD valueType = 0;
    const bool othersEntries = RegEnumValue(extension.get(), 1, &name, &valueType, nullptr) == ERROR_SUCCESS ||
                               RegEnumKeyEx(extension.get(), 0, &child) == ERROR_SUCCESS;
    if (othersEntries) {
        return RegDeleteValue(extension.get(), "");
    }
    extension.reset();
    return RegDeleteTree(HKEY_CLASSES_ROOT, Extension);
}

}  // namespace

PAV_EXPORT HRESULT DllRegisterServer() {
    const std::string viewer = ViewerPath();
    const bool ok = !viewer.empty() && KeepPreviousType() == ERROR_SUCCESS &&
                    SetString(Extension, "", FileType) == ERROR_SUCCESS &&
                    SetString(FileType, "", "Help file") == ERROR_SUCCESS &&
                    SetString(std::string(FileType) + "\\shell\\open\\command", "",
                              "\"" + viewer + "\" \"%1\"") == ERROR_SUCCESS;
    return ok ? S_OK : SELFREG_E_CLASS;
}

PAV_EXPORT HRESULT DllUnregisterServer() {
    // The extension is left to whoever took it over since.
    LONG extensionRc = ERROR_SUCCESS;
    if (DefaultOf(Extension) == FileType) {
        extensionRc = GiveBackExtension();
    }
    return Gone(extensionRc) && Gone(RegDeleteTree(HKEY_CLASSES_ROOT, FileType)) ? S_OK : SELFREG_E_CLASS;
}
