#pragma once
// Deletion of a file at the next system start, through systemd-tmpfiles' boot-time removal.
#include <string>

#pragma GCC visibility push(default)

// The folder whose tmpfiles.d file receives the lines: $PAV_TMPFILES_DIR, else
// /etc/tmpfiles.d when run as root, else $XDG_CONFIG_HOME/user-tmpfiles.d.
std::string TmpfilesFolder();

// The file inside it that the platform owns.
std::string TmpfilesFile();

// The `r!` line that removes exactly `path` (absolute) at boot: quoted, with backslashes, quotes
// and glob characters escaped and `%` doubled. Empty when the path cannot be written in a line
// (it holds a line break or a NUL).
std::string TmpfilesRemovalLine(const std::string& path);

// The path a line of TmpfilesRemovalLine's form removes; empty for a line of another form.
std::string TmpfilesRemovalPath(const std::string& line);

// Adds an `r!` line for `path` (escaped as tmpfiles.d requires) atomically, once, when there is a
// file or folder under that name. The lines already there stay, but for those that remove a
// file which is gone already (they ran at a start, or it went another way): the list does not
// grow with every run, and the file goes once no line is left in it. Returns false and sets the
// last error on failure.
bool ScheduleBootRemoval(const std::string& path);

#pragma GCC visibility pop
