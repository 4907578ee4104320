#pragma once
// The registry: hierarchical keys and values with the semantics the system relies on.
// Names are compared without regard to letter case and kept as written. Hives
// HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER are SQLite databases, one file per hive, both in
// $PAV_REGISTRY when it is set. Otherwise HKCU is in $XDG_DATA_HOME/pav/registry and HKLM in the
// folder named by the file machine-hive-folder beside the registry library (written by the
// installation), else beside HKCU; a user who may not write an installation's HKLM still reads
// it. HKEY_CLASSES_ROOT is the view of HKLM\Software\Classes. Every change is one transaction;
// several processes may share a hive.
// Results are system error codes (ERROR_SUCCESS on success); an unreadable hive gives ERROR_BADDB
// and leaves the file untouched, with the reason in GetLastErrorText().
#include <cstdint>
#include <string>
#include <vector>
#include "sys/Errors.h"
#include "sys/Types.h"

#pragma GCC visibility push(default)

struct RegistryKey;
using HKEY = RegistryKey*;
using REGSAM = DWORD;

inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(std::uintptr_t{0x80000000});
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::uintptr_t{0x80000001});
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::uintptr_t{0x80000002});

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

constexpr REGSAM KEY_QUERY_VALUE = 0x1;
constexpr REGSAM KEY_SET_VALUE = 0x2;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x4;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x8;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;
constexpr std::size_t REG_MAX_NAME = 255;
// Keys lie at most this many levels below their hive's root (HKEY_CLASSES_ROOT is two levels
// down, at HKLM\Software\Classes); a deeper key is refused with ERROR_INVALID_PARAMETER.
constexpr std::size_t REG_MAX_DEPTH = 512;

// Registry results beyond the common system codes of sys/Errors.h.
constexpr DWORD ERROR_REGISTRY_IO_FAILED = 1016;  // the hive file could not be read or written
constexpr DWORD ERROR_UNSUPPORTED_TYPE = 1630;    // a typed helper found a value of another type

// `subKey` may name several levels separated by "\"; an empty `subKey` opens `key` again.
LONG RegOpenKeyEx(HKEY key, const std::string& subKey, DWORD options, REGSAM access, HKEY* result);
LONG RegCreateKeyEx(HKEY key, const std::string& subKey, REGSAM access, HKEY* result,
                    DWORD* disposition = nullptr);
LONG RegCloseKey(HKEY key);

// Strings (REG_SZ, REG_EXPAND_SZ) are stored as UTF-8 with a terminating NUL, REG_MULTI_SZ as
// NUL-separated strings with a final extra NUL, REG_DWORD as 4 little-endian bytes. The empty
// name is the key's default value.
LONG RegSetValueEx(HKEY key, const std::string& name, DWORD type, const void* data, DWORD size);
// `data` null: only the type and size. Too small: ERROR_MORE_DATA with the size needed.
LONG RegQueryValueEx(HKEY key, const std::string& name, DWORD* type, void* data, DWORD* size);
// Opens `subKey` below `key` and queries its value `name` in one read of the hive, as
// RegOpenKeyEx followed by RegQueryValueEx would.
LONG RegGetValue(HKEY key, const std::string& subKey, const std::string& name, DWORD* type, void* data,
                 DWORD* size);
LONG RegDeleteValue(HKEY key, const std::string& name);
// As on NT: only a key without subkeys; an empty `subKey` never deletes `key` itself
// (ERROR_INVALID_PARAMETER). Needs no write access on `key`.
LONG RegDeleteKey(HKEY key, const std::string& subKey);

// Enumeration in the order names sort without regard to case; ERROR_NO_MORE_ITEMS past the end.
LONG RegEnumKeyEx(HKEY key, DWORD index, std::string* name);
LONG RegEnumValue(HKEY key, DWORD index, std::string* name, DWORD* type, std::vector<std::uint8_t>* data);

// Typed helpers over the calls above.
LONG RegQueryString(HKEY key, const std::string& name, std::string* value);
LONG RegSetString(HKEY key, const std::string& name, const std::string& value);
LONG RegQueryDword(HKEY key, const std::string& name, DWORD* value);
LONG RegSetDword(HKEY key, const std::string& name, DWORD value);
// RegGetValue for a string value.
LONG RegGetString(HKEY key, const std::string& subKey, const std::string& name, std::string* value);
LONG RegQueryMultiString(HKEY key, const std::string& name, std::vector<std::string>* values);
LONG RegSetMultiString(HKEY key, const std::string& name, const std::vector<std::string>& values);

// Deletes `subKey` and everything below it (for unregistration helpers and the reg tool).
LONG RegDeleteTree(HKEY key, const std::string& subKey);

// Reads every page of the hive that holds `root` (HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER):
// ERROR_BADDB naming the damage when there is any. Opening a hive checks it only after a
// process ended without closing it.
LONG RegCheckHive(HKEY root);

// The folder that holds the user's hive file (and, without an installation, the machine's).
std::string RegistryFolder();

// For a program that runs away from its installation (the uninstaller's temporary copy): the
// folder of the installation's programs, whose machine-hive-folder file is read at once and
// then places HKLM (beside HKCU when the folder has no such file). Takes effect for a hive not
// yet opened, so call it before the first registry use. ERROR_PATH_NOT_FOUND for an unusable
// location file, with the reason in GetLastErrorText().
LONG RegUseInstallationFolder(const std::string& folder);

// RAII owner of an open key, for callers that open keys of their own.
class RegKey {
public:
    RegKey() = default;
    explicit RegKey(HKEY key) : m_key(key) {}
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    RegKey(RegKey&& other) noexcept : m_key(other.Release()) {}
    RegKey& operator=(RegKey&& other) noexcept {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }
    ~RegKey() { Reset(); }

    HKEY Get() const { return m_key; }
    HKEY* Out() {
        Reset();
        return &m_key;
    }
    HKEY Release() {
        HKEY key = m_key;
        m_key = nullptr;
        return key;
    }
    void Reset(HKEY key = nullptr) {
        if (m_key) {
            RegCloseKey(m_key);
        }
        m_key = key;
    }
    explicit operator bool() const { return m_key != nullptr; }

private:
    HKEY m_key = nullptr;
};

#pragma GCC visibility pop
