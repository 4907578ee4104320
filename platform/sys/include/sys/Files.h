#pragma once
// File and folder operations with the semantics the system's callers rely on.
// Paths are native; every operation uses the path exactly as written (this file system is
// case-sensitive). Failures return false (or 0, or INVALID_HANDLE_VALUE) and set the last error.
#include <cstdint>
#include <string>
#include "sys/Types.h"

#pragma GCC visibility push(default)

class FilesInUse;

constexpr DWORD MAX_PATH = 260;
constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
constexpr DWORD MOVEFILE_DELAY_UNTIL_REBOOT = 0x4;

// Fails on a folder, on a file whose owner has no write permission (ERROR_ACCESS_DENIED: the
// platform keeps a read-only file), and on a file another process has open or mapped
// (ERROR_SHARING_VIOLATION). A link is deleted itself, never what it points to.
bool DeleteFile(const std::string& path);

// The same for `name` in the open folder `folder` (AT_FDCWD, or a descriptor of the folder, an
// O_PATH one included), judged against files in use read beforehand, so that a caller deleting
// many files reads /proc once. An absent file fails with ERROR_FILE_NOT_FOUND.
bool DeleteFileAt(int folder, const std::string& name, const FilesInUse& inUse);

bool RemoveDirectory(const std::string& path);                  // fails unless the folder is empty
bool MoveFile(const std::string& from, const std::string& to);  // fails if `to` exists
bool CopyFile(const std::string& from, const std::string& to, bool failIfExists);

// `to` null with MOVEFILE_DELAY_UNTIL_REBOOT: delete `from` at the next system start
// (an `r!` line in the platform's tmpfiles.d file; see DeleteAtRestart.h).
bool MoveFileEx(const std::string& from, const char* to, DWORD flags);

struct WIN32_FIND_DATA {
    std::string cFileName;  // the entry's name, without its folder
    bool isDirectory = false;
    std::uint64_t size = 0;
};
using HANDLE = void*;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~std::uintptr_t{0});

// `*` and `?` in the last component act as wildcards; a folder is found too.
HANDLE FindFirstFile(const std::string& pattern, WIN32_FIND_DATA* data);
bool FindNextFile(HANDLE find, WIN32_FIND_DATA* data);
bool FindClose(HANDLE find);

// No 8.3 names here: copies the path itself when it exists and fits (with its NUL), returns its
// length; for a buffer too small, the size it needs (NUL included); 0 when the path is missing.
DWORD GetShortPathName(const std::string& longPath, char* buffer, DWORD bufferSize);

// TMPDIR or /tmp, with a trailing "/". Returns the length, or the size needed if too small.
DWORD GetTempPath(DWORD bufferSize, char* buffer);

// The platform's own Windows folder: $PAV_WINDOWS_DIR, else $XDG_DATA_HOME/pav/windows
// (created on first use). No trailing separator. Returns the length, or the size needed.
UINT GetWindowsDirectory(char* buffer, UINT bufferSize);

// Module null: the running program. Returns the length copied, 0 on failure.
DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD bufferSize);

// Convenience forms for callers without a buffer contract of their own.
// The running program's full path as it was when first asked; empty when it is not known (the
// program's file was deleted before that).
std::string ProgramPath();
std::string ProgramFolder();  // its folder, without a trailing separator; empty when not known
std::string XdgDataHome();    // the user's data folder, always absolute; empty when none is known
std::string TempFolder();     // as GetTempPath, trailing separator included
std::string WindowsFolder();  // as GetWindowsDirectory
// The user's runtime folder: $XDG_RUNTIME_DIR, else /run/user/<uid> when it exists; empty when
// neither is known.
std::string RuntimeFolder();

// Whether the folder itself, as a folder shared by everybody with the sticky bit (/tmp), counts
// as one only the caller changes: so it does for a caller that only adds a private folder of its
// own there, never for one that takes what the folder holds.
enum class StickyFolder { Refused, Accepted };

// True when no user but the caller and root can change what the absolute `folder` holds: it and
// every folder above it (links resolved) are owned by the caller or root, and none of them may
// be written by group or others, but for a folder above with the sticky bit, in which another
// user can neither rename nor remove what is not theirs. False for a relative or missing folder.
bool IsTrustedFolder(const std::string& folder, StickyFolder itself);

#pragma GCC visibility pop
