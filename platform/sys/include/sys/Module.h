#pragma once
// Loading shared modules by name, as the platform's loader does.
#include <string>
#include "sys/Types.h"

#pragma GCC visibility push(default)

// Search: the name as given when it holds a "/" (an absolute path only: a relative one is
// refused); otherwise the program's folder, then the library search path (LD_LIBRARY_PATH, the
// run path, the system's folders), each with the name as given and the usual shared-object
// spellings (NAME, NAME.so, libNAME.so, and lower-case forms). A folder is searched only when no
// user but the caller and root can change it (IsTrustedFolder): the current folder, a relative or
// empty entry, a folder others may write or another user owns are skipped, and then the
// loader's cache is not asked either, since the loader would look in them first. A file found is
// refused before it is mapped when a loadable segment lies past its end (truncated, damaged) or
// it is no module for this machine: null and ERROR_BAD_EXE_FORMAT. Null and ERROR_MOD_NOT_FOUND
// when nothing else loads. GetLastErrorText() names the module and the reason.
HMODULE LoadLibrary(const std::string& name);

// Null and ERROR_PROC_NOT_FOUND when the module has no such entry point.
void* GetProcAddress(HMODULE module, const char* name);

// Typed form of GetProcAddress, so callers never cast.
template <class Function>
Function* GetProcAddressAs(HMODULE module, const char* name) {
    return reinterpret_cast<Function*>(GetProcAddress(module, name));
}

bool FreeLibrary(HMODULE module);

// The full path of the module's file (the program's for null); empty and ERROR_INVALID_HANDLE
// for a handle that is not a loaded module.
std::string ModulePath(HMODULE module);

// Null: the running program; a name: an already loaded module (no load), else null.
HMODULE GetModuleHandle(const char* name);

// The module that holds `address` (code or data), for a module to find its own handle.
HMODULE ModuleFromAddress(const void* address);

#pragma GCC visibility pop
