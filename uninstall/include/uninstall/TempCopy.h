#pragma once
// The installed uninstaller's temporary copy: a fresh "~qz<number>.EXE" in the temporary folder,
// created exclusively (no existing file, no symbolic link followed, owner-only) and written through
// that same open file, so nothing else in a shared folder can make us overwrite or start another
// file.
#include <optional>
#include <string>
#include "sys/Types.h"
#include "uninstall/UniqueFd.h"

inline constexpr int TempCopyCandidates = 1000;

struct TempCopyName {
    std::string path;
    UniqueFd file;  // open for writing, empty, mode 0700
};

// "~qz" + number + ".EXE" in `folder` (a "/" is added when missing); the number is
// `firstNumber` read as a signed 32-bit value.
std::string TempCopyCandidate(const std::string& folder, DWORD number);

// Tries at most 1000 names from `firstNumber` on. Empty with `failure` set when all are taken or
// a name cannot be created for another reason.
std::optional<TempCopyName> MakeTempCopyName(const std::string& folder, DWORD firstNumber,
                                             std::string& failure);
// The temporary folder and the tick count, as the platform reports them.
std::optional<TempCopyName> MakeTempCopyName(std::string& failure);

// Copies `source` into the reserved file and closes it, ready to be started.
bool WriteTempCopy(const std::string& source, TempCopyName& copy, std::string& failure);
