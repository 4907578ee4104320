// helpassoc.so: registers the help file association (".hlp" files open in the help viewer beside
// this module) and unregisters it again, so that the association comes and goes with the
// installed files like any self-registering module's registration.
#include "com/Status.h"
#include "registry/Registry.h"
#include "sys/Files.h"
#include "sys/Module.h"

#include <string>

namespace {

constexpr const char* Extension = ".hlp";
constexpr const char* FileType = "Quintor.HelpFile";

#define PAV_EXPORT extern "C" __attribute__((visibility("default")))

std::string ViewerPath() {
    static const int anchor = 0;
    const std::string module = ModulePath(ModuleFromAddress(&anchor));
    return module.empty() ? module : module.substr(0, module.rfind('/') + 1) + "helpview";
}

LONG SetDefault(const std::string& key, const std::string& value) {
    RegKey opened;
    LONG rc = RegCreateKeyEx(HKEY_CLASSES_ROOT, key, KEY_WRITE, opened.out());
    return rc == ERROR_SUCCESS ? RegSetString(opened.get(), "", value) : rc;
}

bool Gone(LONG rc) {
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

}  // namespace

PAV_EXPORT HRESULT DllRegisterServer() {
    const std::string viewer = ViewerPath();
    const bool ok = !viewer.empty() && SetDefault(Extension, FileType) == ERROR_SUCCESS &&
                    SetDefault(FileType, "Help file") == ERROR_SUCCESS &&
                    SetDefault(std::string(FileType) + "\\shell\\open\\command",
                               "\"" + viewer + "\" \"%1\"") == ERROR_SUCCESS;
    return ok ? S_OK : SELFREG_E_CLASS;
}

PAV_EXPORT HRESULT DllUnregisterServer() {
    // The extension is left to whoever took it over since.
    RegKey extension;
    std::string type;
    LONG extensionRc = ERROR_SUCCESS;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, Extension, 0, KEY_QUERY_VALUE, extension.out()) == ERROR_SUCCESS &&
        RegQueryString(extension.get(), "", &type) == ERROR_SUCCESS && type == FileType) {
        extension.reset();
        extensionRc = RegDeleteTree(HKEY_CLASSES_ROOT, Extension);
    }
    return Gone(extensionRc) && Gone(RegDeleteTree(HKEY_CLASSES_ROOT, FileType)) ? S_OK : SELFREG_E_CLASS;
}
