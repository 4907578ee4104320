#include "Descriptor.h"
#include "PosixError.h"
#include "sys/DeleteAtRestart.h"
#include "sys/Errors.h"
#include "sys/Files.h"
#include "sys/FilesInUse.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <string>

namespace {

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Copies the bytes, mode and times of `from` into the open file `out`.
bool CopyContent(const Descriptor& in, const Descriptor& out, const struct stat& info) {
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(in.get(), block, sizeof block);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        if (!out.writeAll(block, static_cast<std::size_t>(got))) {
            return false;
        }
    }
    // The mode carries the executable bit: a copied program must still start.
    const timespec times[2] = {info.st_atim, info.st_mtim};
    return ::fchmod(out.get(), info.st_mode & 07777) == 0 && ::futimens(out.get(), times) == 0 &&
           ::fsync(out.get()) == 0;
}

// Moves the finished temporary copy into place; without `replace`, an existing target wins.
bool PlaceCopy(const std::string& temporary, const std::string& to, bool replace) {
    if (replace) {
        return ::rename(temporary.c_str(), to.c_str()) == 0;
    }
    if (::link(temporary.c_str(), to.c_str()) != 0) {
        return false;
    }
    ::unlink(temporary.c_str());
    return true;
}

}  // namespace

bool DeleteFile(const std::string& path) {
    return DeleteFileAt(AT_FDCWD, path, FilesInUse::Read());
}

bool DeleteFileAt(int folder, const std::string& name, const FilesInUse& inUse) {
    // One look at the file decides; the deletion itself then names the same entry.
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return FailWithErrno(errno, "Cannot delete", name);
    }
    if (S_ISDIR(info.st_mode)) {
        return FailWith(ERROR_ACCESS_DENIED, "Cannot delete the folder", name);
    }
    if (!S_ISLNK(info.st_mode) && (info.st_mode & S_IWUSR) == 0) {
        return FailWith(ERROR_ACCESS_DENIED, "Cannot delete the read-only file", name);
    }
    if (inUse.Contains(info.st_dev, info.st_ino)) {
        return FailWith(ERROR_SHARING_VIOLATION, "Cannot delete the file in use", name);
    }
    if (::unlinkat(folder, name.c_str(), 0) != 0) {
        return FailWithErrno(errno, "Cannot delete", name);
    }
    return true;
}

bool RemoveDirectory(const std::string& path) {
    if (::rmdir(path.c_str()) != 0) {
        if (errno == ENOTDIR) {
            return FailWith(ERROR_DIRECTORY, "Not a folder", path);
        }
        return FailWithErrno(errno == EEXIST ? ENOTEMPTY : errno, "Cannot remove the folder", path);
    }
    return true;
}

bool CopyFile(const std::string& from, const std::string& to, bool failIfExists) {
    struct stat info {};
    if (::stat(from.c_str(), &info) != 0) {
        return FailWithErrno(errno, "Cannot copy", from);
    }
    if (!S_ISREG(info.st_mode)) {
        return FailWith(ERROR_ACCESS_DENIED, "Cannot copy a folder or device", from);
    }
    if (IsFolder(to)) {
        return FailWith(ERROR_ACCESS_DENIED, "Cannot overwrite the folder", to);
    }
    if (failIfExists && Exists(to)) {
        return FailWith(ERROR_FILE_EXISTS, "Cannot copy over", to);
    }
    Descriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) {
        return FailWithErrno(errno, "Cannot open", from);
    }
    // Written beside the target and moved into place at the end, so that a failed copy leaves
    // an existing target as it was.
    std::string temporary = FolderOf(to) + "/.pav-copy-XXXXXX";
    Descriptor out(::mkostemp(temporary.data(), O_CLOEXEC));
    if (out.get() < 0) {
        // A missing folder is a missing path, not a missing file.
        return FailWithErrno(errno == ENOENT ? ENOTDIR : errno, "Cannot create a file in the folder of", to);
    }
    if (!CopyContent(in, out, info)) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return FailWithErrno(error, "Cannot write", to);
    }
    if (!PlaceCopy(temporary, to, !failIfExists)) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return error == EEXIST ? FailWith(ERROR_FILE_EXISTS, "Cannot copy over", to)
                               : FailWithErrno(error, "Cannot write", to);
    }
    return true;
}

namespace {

// A move onto another file system: a file is copied and the original deleted; a folder fails,
// as it does on the platform.
bool MoveAcrossFileSystems(const std::string& from, const std::string& to, bool replace) {
    if (IsFolder(from)) {
        return FailWith(ERROR_ACCESS_DENIED, "Cannot move a folder to another drive", from);
    }
    if (!CopyFile(from, to, !replace)) {
        return false;
    }
    if (::unlink(from.c_str()) != 0) {
        return FailWithErrno(errno, "Copied but cannot delete", from);
    }
    return true;
}

// For file systems without RENAME_NOREPLACE: a hard link refuses an existing target atomically.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (IsFolder(from)) {
        if (Exists(to)) {
            errno = EEXIST;
            return false;
        }
        return ::rename(from.c_str(), to.c_str()) == 0;
    }
    return ::link(from.c_str(), to.c_str()) == 0 && ::unlink(from.c_str()) == 0;
}

bool Rename(const std::string& from, const std::string& to, bool replace) {
    struct stat info {};
    if (::lstat(from.c_str(), &info) != 0) {
        return FailWithErrno(errno, "Cannot move", from);
    }
    if (IsFolder(to)) {
        return replace ? FailWith(ERROR_ACCESS_DENIED, "Cannot replace the folder", to)
                       : FailWith(ERROR_ALREADY_EXISTS, "Cannot move onto", to);
    }
    bool moved =
        ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), replace ? 0U : RENAME_NOREPLACE) == 0;
    if (!moved && !replace && errno == EINVAL) {
        moved = RenameWithoutReplacing(from, to);
    }
    if (moved) {
        return true;
    }
    if (errno == EXDEV) {
        return MoveAcrossFileSystems(from, to, replace);
    }
    if (errno == EEXIST) {
        return FailWith(ERROR_ALREADY_EXISTS, "Cannot move onto", to);
    }
    return FailWithErrno(errno, "Cannot move", from);
}

}  // namespace

bool MoveFile(const std::string& from, const std::string& to) {
    return Rename(from, to, false);
}

bool MoveFileEx(const std::string& from, const char* to, DWORD flags) {
    if (to == nullptr) {
        if ((flags & MOVEFILE_DELAY_UNTIL_REBOOT) == 0) {
            return FailWith(ERROR_INVALID_PARAMETER, "No destination for", from);
        }
        return ScheduleBootRemoval(from);
    }
    if ((flags & MOVEFILE_DELAY_UNTIL_REBOOT) != 0) {
        // The boot-time service can remove files but not rename them.
        return FailWith(ERROR_INVALID_PARAMETER, "A rename at the next start is not available for", from);
    }
    return Rename(from, to, (flags & MOVEFILE_REPLACE_EXISTING) != 0);
}
