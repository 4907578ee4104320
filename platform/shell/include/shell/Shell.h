#pragma once
// The shell's open operation. A registered association for the file's extension in
// HKEY_CLASSES_ROOT (".ext" -> class -> "shell\open\command", with %1 for the file) wins; an
// executable file is started; anything else goes to xdg-open. Arguments are passed as an
// argument vector, never through a shell. The child is not waited for.
#include <cstdint>
#include <string>
#include <vector>
#include "sys/Types.h"

// The open operation's error values (a result of 32 or less).
constexpr std::intptr_t SE_ERR_FNF = 2;
constexpr std::intptr_t SE_ERR_PNF = 3;
constexpr std::intptr_t SE_ERR_ACCESSDENIED = 5;
constexpr std::intptr_t SE_ERR_OOM = 8;
constexpr std::intptr_t SE_ERR_BADFORMAT = 11;  // the file is not a program this system can start
constexpr std::intptr_t SE_ERR_NOASSOC = 31;

// Greater than 32 on success; otherwise an error value: 2 file not found, 3 path not found,
// 5 access denied, 31 no association (SE_ERR_NOASSOC).
std::intptr_t ShellExecute(HWND owner, const char* verb, const std::string& file,
                           const std::string& parameters, const std::string& directory, int show);

// The program registered to open `file` (its "open" command's program, found as the open
// operation finds it), in `result`; greater than 32 on success. Unlike the open operation it
// never falls back to the desktop's opener: 2 when the file or the registered program is not
// there, 31 when no program is registered for the file's type; the reason goes to the last error.
std::intptr_t FindExecutable(const std::string& file, const std::string& directory, std::string* result);

// The command vector the open operation would run for `file` (empty when none): for tests.
std::vector<std::string> ShellOpenCommand(const std::string& file, const std::string& parameters);
