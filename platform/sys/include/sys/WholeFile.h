#pragma once
// Reads a whole file into memory, for everything of the tree that takes a file in one piece
// (type libraries, bitmaps, registry exports, resource files, saved control states, type-library
// descriptions, uninstaller copies).
#include <optional>
#include <string>

// The file's bytes as they are (binary); nullopt when it is a folder or cannot be opened or read
// to its end.
std::optional<std::string> ReadWholeFile(const std::string& path);
