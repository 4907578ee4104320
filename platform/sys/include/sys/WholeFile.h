#pragma once
// Reads a whole file into memory, for everything of the tree that takes a file in one piece
// (type libraries, bitmaps, registry exports, resource files, saved control states, type-library
// descriptions, uninstaller copies), and the first bytes of a file, for headers.
//
// Both read with the system's calls rather than a C++ file stream: a stream's first use sets up
// the locale machinery, which costs a program's start-up about half a megabyte.
#include <cstddef>
#include <optional>
#include <string>

#pragma GCC visibility push(default)

// The file's bytes as they are (binary); nullopt when it is a folder or cannot be opened or read
// to its end, with errno saying why.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Fills `buffer` with the file's first `size` bytes; false when the file cannot be read or is
// shorter.
bool ReadFileStart(const std::string& path, char* buffer, std::size_t size);

#pragma GCC visibility pop
