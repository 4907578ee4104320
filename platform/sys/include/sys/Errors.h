#pragma once
// The calling thread's last error, as every failing sys and registry operation sets it.
#include <string>
#include "sys/Types.h"

#pragma GCC visibility push(default)

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;  // another process has the file open
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;  // the module file is not a whole loadable image
constexpr DWORD ERROR_MORE_DATA = 234;
constexpr DWORD ERROR_NO_MORE_ITEMS = 259;
constexpr DWORD ERROR_DIRECTORY = 267;  // the name is not a folder
constexpr DWORD ERROR_BADDB = 1009;
constexpr DWORD ERROR_KEY_DELETED = 1018;
constexpr DWORD ERROR_RESOURCE_NOT_FOUND = 1814;

DWORD GetLastError();
void SetLastError(DWORD code);

// A readable sentence for the last failure of this thread, with the system's own detail
// (for a module: the loader's message naming the missing file or symbol; for the registry the
// hive file; for a component call the class or type library and its HRESULT). The one channel
// every platform piece reports through; a successful call leaves it as it was.
std::string GetLastErrorText();
void SetLastErrorText(DWORD code, std::string text);

#pragma GCC visibility pop
