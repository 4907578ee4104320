#pragma once
// Deleting a file at the next system start: the platform's delayed delete on the NT family, a
// NUL= line in the [Rename] section of WININIT.INI on the 95 family.
#include <string>

bool IsNtFamily();

// The rename list's file: the Windows folder's WININIT.INI.
std::string RenameListFile();

// On the NT family the result is true whatever the platform answered, as callers ignore it.
bool ScheduleDeleteAtRestart(const std::string& path);
