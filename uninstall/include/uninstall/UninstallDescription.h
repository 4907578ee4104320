#pragma once
// Reads the uninstall description that an installer appended to a copy of the uninstaller's
// executable: the text lines before the 32-byte trailer (marker plus the original executable's
// size). It only reads; `uninstdesc` writes the same layout. It does not judge the lines: the
// caller rejects fewer than three.
#include "uninstall/DescriptionLayout.h"

#include <string>
#include <string_view>
#include <vector>

// Clears `lines`, then fills it. False only when `path` cannot be opened; a file without a
// description gives true and no lines.
bool ReadUninstallDescription(const std::string& path, std::vector<std::string>& lines);

// The size field read as a C-library decimal conversion of a long does: blanks skipped, an
// optional sign, digits up to the first other byte; 0 without digits.
long ParseDescriptionSize(std::string_view field);

// Splits description text into lines: CR ends a line, LF and NUL add nothing. The text after the
// last CR (the trailer's line) is dropped.
std::vector<std::string> SplitDescriptionText(std::string_view text);
