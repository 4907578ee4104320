#pragma once
// The installed uninstaller's temporary copy: "~qz<number>.EXE" in a fresh folder of its own
// (random name, owner-only), made in the temporary folder, or in the user's runtime folder where
// the temporary folder is not safe or cannot run programs. Nothing another user puts in either
// can take the copy's name, be started in its place or sit beside it when it runs.
#include <optional>
#include <string>
#include "sys/Types.h"
#include "uninstall/UniqueFd.h"

struct TempCopyName {
    std::string folder;  // the copy's private folder, mode 0700
    std::string path;    // the copy in it
    UniqueFd file;       // open for writing, empty, mode 0700
};

// "~qz" + number + ".EXE" in `folder` (a "/" is added when missing); the number is read as a
// signed 32-bit value.
std::string TempCopyCandidate(const std::string& folder, DWORD number);

// Where the private folder is made: `temp` when only the caller and root can change it (a shared
// folder with the sticky bit, as /tmp, is fine) and programs may run from it, else `runtime` on
// the same terms; empty when neither will do.
std::string TempCopyParent(const std::string& temp, const std::string& runtime);

// Makes the private folder in `parent` and reserves the copy's name in it, numbered `number`.
// Empty with `failure` set when either cannot be created; nothing is left behind then.
std::optional<TempCopyName> MakeTempCopyName(const std::string& parent, DWORD number, std::string& failure);
// In the folder TempCopyParent picks from the platform's temporary and runtime folders, numbered
// with the tick count.
std::optional<TempCopyName> MakeTempCopyName(std::string& failure);

// Copies `source` into the reserved file and closes it, ready to be started; on failure the copy
// and its folder are removed.
bool WriteTempCopy(const std::string& source, TempCopyName& copy, std::string& failure);

// Removes a copy that will not run, and its folder.
void RemoveTempCopy(const TempCopyName& copy);
