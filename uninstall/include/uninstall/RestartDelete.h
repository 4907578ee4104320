#pragma once
// Deleting a file at the next system start: the platform's delayed delete on the NT family, a
// NUL= line in the [Rename] section of WININIT.INI on the 95 family.
#include <string>

bool IsNtFamily();

// The rename list's file: the Windows folder's WININIT.INI.
std::string RenameListFile();

// False when the file could not be listed, on either family, so that the user can be told that
// the file stays; any path length is listed.
bool ScheduleDeleteAtRestart(const std::string& path);
