#include "afx/Registration.h"

#include "afx/AfxModule.h"
#include "com/ClassRegistration.h"
#include "com/TypeInfo.h"
#include "sys/Resources.h"

namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

ThreadingModel Threading(int regFlags) {
    return (regFlags & afxRegApartmentThreading) ? ThreadingModel::Apartment : ThreadingModel::Unspecified;
}

}  // namespace

BOOL AfxOleRegisterControlClass(HINSTANCE instance, const CLSID& clsid, const char* progId, UINT typeNameId,
                                UINT bitmapId, int regFlags, DWORD miscStatus, const GUID& libid,
                                WORD verMajor, WORD verMinor) {
    const std::string name = LoadString(instance, static_cast<int>(typeNameId));
    const std::string module = AfxGetModulePath(instance);
    const std::string key = ClassKey(clsid);
    const bool ok =
        RegisterClassServer({clsid, name, module, progId ? progId : "", Threading(regFlags)}) &&
        WriteClassesKey(key + "\\Control") &&
        WriteClassesKey(key + "\\ToolboxBitmap32", {{"", module + ", " + std::to_string(bitmapId)}}) &&
        WriteClassesKey(key + "\\MiscStatus", {{"", "0"}}) &&
        WriteClassesKey(key + "\\MiscStatus\\1", {{"", std::to_string(miscStatus)}}) &&
        WriteClassesKey(key + "\\TypeLib", {{"", GuidToString(libid)}}) &&
        WriteClassesKey(key + "\\Version",
                        {{"", std::to_string(verMajor) + "." + std::to_string(verMinor)}}) &&
        (!(regFlags & afxRegInsertable) || WriteClassesKey(key + "\\Insertable"));
    return ok ? TRUE : FALSE;
}

BOOL AfxOleRegisterPropertyPageClass(HINSTANCE instance, const CLSID& clsid, UINT typeNameId, int regFlags) {
    const std::string name = LoadString(instance, static_cast<int>(typeNameId));
    return RegisterClassServer({clsid, name, AfxGetModulePath(instance), "", Threading(regFlags)}) ? TRUE
                                                                                                   : FALSE;
}

BOOL AfxOleRegisterServerClass(HINSTANCE instance, const CLSID& clsid, const char* progId,
                               const std::string& typeName) {
    return RegisterClassServer(
               {clsid, typeName, AfxGetModulePath(instance), progId ? progId : "", ThreadingModel::Apartment})
               ? TRUE
               : FALSE;
}

BOOL AfxOleUnregisterClass(const CLSID& clsid, const char* progId) {
    return UnregisterClassServer(clsid, progId ? progId : "") ? TRUE : FALSE;
}

BOOL AfxOleRegisterTypeLib(HINSTANCE instance, const GUID& libid, const char* fileName, const char* helpDir) {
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
    return SUCCEEDED(UnRegisterTypeLibVersions(libid)) ? TRUE : FALSE;
}
