#include "FaultCauses.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstring>

namespace registry {

namespace {

struct ErrorCause {
    int error;
    const char* cause;
};

const ErrorCause kErrorCauses[] = {
    {EACCES, "permission denied"},
    {EPERM, "permission denied"},
    {EROFS, "the medium is read-only"},
    {ENOSPC, "the disk is full"},
    {EDQUOT, "the disk quota is used up"},
    {EFBIG, "the file would grow past the size limit"},
    {EISDIR, "it is a folder, not a regular file"},
    {ENOTDIR, "a part of its path is not a folder"},
    {ELOOP, "its links lead round in a loop"},
    {ENOENT, "it does not exist"},
    {ENOMEM, "out of memory"},
    {EIO, "an input/output error of the medium"},
};

struct ResultCause {
    int primary;
    const char* cause;
};

// Causes that the result code tells by itself; the others take the system error behind them.
const ResultCause kResultCauses[] = {
    {SQLITE_FULL, "the disk is full"},
    {SQLITE_CORRUPT, "it is not a registry database, or it is damaged"},
    {SQLITE_NOTADB, "it is not a registry database"},
    {SQLITE_NOMEM, "out of memory"},
    {SQLITE_READONLY, "the file is read-only"},
    {SQLITE_BUSY, "another process holds it locked for too long"},
};

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISFIFO(mode)) {
        return "a pipe";
    }
    return "a device";
}

std::string LinkTarget(const std::string& link) {
    char target[PATH_MAX];
    ssize_t length = ::readlink(link.c_str(), target, sizeof target);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string("?");
}

}  // namespace

std::string CauseOfError(int error) {
    for (const ErrorCause& entry : kErrorCauses) {
        if (entry.error == error) {
            return entry.cause;
        }
    }
    return std::strerror(error);
}

std::string CauseOfResult(int rc, int systemError) {
    int primary = rc & 0xFF;
    bool systemTells = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL;
    if (systemTells && systemError != 0) {
        return CauseOfError(systemError);
    }
    for (const ResultCause& entry : kResultCauses) {
        if (entry.primary == primary) {
            return entry.cause;
        }
    }
    if (systemError != 0) {
        return CauseOfError(systemError);
    }
    return sqlite3_errstr(rc);
}

std::string FileFault(const std::string& file, int* error, std::span<char> start, bool* startRead) {
    struct stat info {};
    *error = 0;
    if (::lstat(file.c_str(), &info) != 0) {
        *error = errno == ENOENT ? 0 : errno;
        return *error ? CauseOfError(*error) : "";
    }
    if (S_ISLNK(info.st_mode) && ::stat(file.c_str(), &info) != 0) {
        *error = errno;
        if (*error == ENOENT) {
            return "it is a link to " + LinkTarget(file) + ", which does not exist";
        }
        return CauseOfError(*error);
    }
    if (!S_ISREG(info.st_mode)) {
        return "it is " + KindOf(info.st_mode) + ", not a regular file";
    }
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        return CauseOfError(*error);
    }
    if (startRead) {
        *startRead = ::pread(fd, start.data(), start.size(), 0) == static_cast<ssize_t>(start.size());
    }
    ::close(fd);
    return "";
}

std::string ReadOnlyFault(const std::string& folder) {
    struct statvfs medium {};
    if (::statvfs(folder.c_str(), &medium) == 0 && (medium.f_flag & ST_RDONLY)) {
        return "the folder " + folder + " is on a read-only medium";
    }
    if (::access(folder.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS)) {
        return "the folder " + folder + " is read-only";
    }
    return "";
}

}  // namespace registry
