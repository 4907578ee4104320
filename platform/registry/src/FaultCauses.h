#pragma once
// Why a hive file could not be used, in words: one table from the system's error numbers and
// one from SQLite's result codes, so that every registry message names its cause the same way,
// and the checks that find a hive file or companion that SQLite must not be given.
#include <span>
#include <string>

namespace registry {

// "permission denied", "the disk is full", ... for a system error number.
std::string CauseOfError(int error);

// The cause of SQLite result `rc`, using the system error number behind it where there is one.
std::string CauseOfResult(int rc, int systemError);

// Why `file` cannot serve as a hive file or as its write-ahead log or shared memory: a folder,
// socket or device, a link that leads nowhere or in a loop, a file that may not be read. Empty
// when it can, a missing file included (SQLite makes it). `error` gets the system error number
// behind the fault, 0 for a file of the wrong kind. With `start`, the file's first bytes are
// read into it through the same open (`*startRead` says whether it was filled), so that a hive
// is opened once for its checks.
std::string FileFault(const std::string& file, int* error, std::span<char> start = {}, bool* startRead = nullptr);

// Why nothing can be written in `folder` ("the folder F is read-only"), or empty.
std::string ReadOnlyFault(const std::string& folder);

}  // namespace registry
