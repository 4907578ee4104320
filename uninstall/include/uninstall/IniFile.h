#pragma once
// The start-up rename list's file handling: whole-file reads and writes and the one edit the
// uninstaller makes, adding a key=value line to a section while keeping every existing line.
#include <string>

// Empty when the file is missing, unreadable or empty; the text ends at its first NUL.
std::string ReadIniFileText(const std::string& file);

// Replaces the file's content atomically: a new file beside it, flushed, then renamed over it,
// so a failed write leaves the old content whole.
bool WriteWholeFile(const std::string& text, const std::string& file);

// The text edit itself, separated from the file so it can be checked and fuzzed alone.
std::string InsertIniEntry(std::string text, const std::string& section, const std::string& key,
                           const std::string& value);

// Adds key=value to `section` (created at the end when missing; matched without regard to case).
// Every other byte of the file is kept, those after a NUL included. A file that exists but
// cannot be read is left alone and the result is false: rewriting it from empty text would lose
// the lines it holds.
bool AddIniEntry(const std::string& section, const std::string& key, const std::string& value,
                 const std::string& file);
