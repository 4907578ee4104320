#pragma once
// The registry's text export format, version 5.00: a header line "Windows Registry Editor
// Version 5.00", then [KEY] sections ([-KEY] deletes a key and everything below it) with
// "name"=data lines ("name"=- deletes a value, @ names the default value). Data is a quoted
// string with \\ and \" escapes, dword:0000000a, hex:.. for binary, or hex(N):.. for any other
// type; string types in hex form hold UTF-16LE text, as the platform writes them.
// Parsing and formatting touch no registry; ExportRegKey and ImportRegFile do.
#include "registry/Registry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#pragma GCC visibility push(default)

struct RegFileValue {
    std::string name;     // empty: the default value
    bool remove = false;  // "name"=-
    DWORD type = REG_NONE;
    std::vector<std::uint8_t> data;  // as RegSetValueEx takes it (strings UTF-8 with their NUL)

    bool operator==(const RegFileValue&) const = default;
};

struct RegFileKey {
    std::string path;     // with the root's long name: HKEY_LOCAL_MACHINE\Software\X
    bool remove = false;  // [-path]
    std::vector<RegFileValue> values;

    bool operator==(const RegFileKey&) const = default;
};

struct RegFileContent {
    std::vector<RegFileKey> keys;

    bool operator==(const RegFileContent&) const = default;
};

struct RegFileError {
    std::size_t line = 0;  // 1-based; 0 when the fault is not on one line
    std::string message;
};

// Reads a file's bytes: UTF-8 (with or without a byte order mark) or UTF-16LE with its mark.
// On malformed input returns false with the first fault's line and a sentence about it.
bool ParseRegFile(std::string_view bytes, RegFileContent* content, RegFileError* error);

// The file's bytes: UTF-16LE with a byte order mark and CRLF line ends, as the platform writes.
std::string FormatRegFile(const RegFileContent& content);

// Writes FormatRegFile's bytes to `file`, replacing it only once they are all written; the
// failure names the file and the system's cause.
LONG WriteRegFile(const std::string& file, const RegFileContent& content);

// Splits "HKLM\Software\X" (short or long root name, any letter case) into root and subkey.
bool ParseRegKeyName(std::string_view text, HKEY* root, std::string* subKey);
// "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER" or "HKEY_CLASSES_ROOT".
std::string RegRootName(HKEY root);

// The key named `keyName` and everything below it, values included, as one state of the hive.
// A tree with keys deeper than REG_MAX_DEPTH is refused (ERROR_INVALID_PARAMETER).
LONG ExportRegKey(const std::string& keyName, RegFileContent* content);

// Applies `content` whole or not at all: every hive it touches is changed in one transaction.
LONG ImportRegFile(const RegFileContent& content);

#pragma GCC visibility pop
