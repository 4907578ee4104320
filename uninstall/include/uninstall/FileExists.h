#pragma once
// Existence as the uninstaller tests it: a directory search for the path finds an entry, so a
// folder counts and wildcards match. Empty or blank paths never exist.
#include <string>

bool FileExists(const std::string& path);
