#include "forms/Declare.h"

#include "forms/Err.h"
#include "sys/Module.h"

#include <map>

namespace forms {
namespace {

// Libraries bound by a declaration stay loaded until the program ends.
std::map<std::string, HMODULE>& BoundLibraries() {
    static std::map<std::string, HMODULE> libraries;
    return libraries;
}

HMODULE BoundLibrary(const std::string& library) {
    auto& libraries = BoundLibraries();
    if (const auto found = libraries.find(library); found != libraries.end()) {
        return found->second;
    }
    HMODULE module = LoadLibrary(library);
    if (!module) {
        Err::Raise(vbErrFileNotFound, "File not found: " + library);
    }
    libraries.emplace(library, module);
    return module;
}

}  // namespace

void* BindEntryPoint(const std::string& library, const std::string& entry) {
    void* function = GetProcAddress(BoundLibrary(library), entry.c_str());
    if (!function) {
        Err::Raise(vbErrEntryPointNotFound, "Can't find DLL entry point " + entry + " in " + library);
    }
    return function;
}

}  // namespace forms
