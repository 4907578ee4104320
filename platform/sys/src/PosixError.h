#pragma once
// Turns a failed POSIX call into the platform's last error, keeping the system's wording.
#include <string>
#include "sys/Types.h"

DWORD ErrorFromErrno(int error);

// Sets the last error from `error` with a sentence naming the operation and the path.
// Returns false, so that failure paths read `return FailWithErrno(...)`.
bool FailWithErrno(int error, const std::string& operation, const std::string& path);

// Sets `code` with a sentence naming the operation and the path. Returns false.
bool FailWith(DWORD code, const std::string& operation, const std::string& path);
