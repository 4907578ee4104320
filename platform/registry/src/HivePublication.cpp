/*
 * Keeps a second, world-readable copy of a hive beside it, so that other users can read its
 * contents while the hive stays its owner's alone. A writer calls MarkUnpublished before a commit
 * and Publish after it; Publish holds the hive's write lock while the copy is built under a
 * temporary name, renamed into place and the mark removed. A mark that outlives its process makes
 * the next Repair publish again. Readers compare the identity of the published file to notice a
 * newer one.
 */
#include "HivePublication.h"

#include "FaultCauses.h"
#include "RegistryFailure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace registry {

namespace {

constexpr mode_t kOwnerOnly = 0600;
constexpr mode_t kReadableByAll = 0644;
constexpr int kBusyTimeoutMs = 60000;

std::string TemporaryCopyPath(const std::string& hive) {
    return hive + "-publishing";
}

std::string UnpublishedMarkPath(const std::string& hive) {
    return hive + "-unpublished";
}

// Uses lstat, so a link that leads nowhere still counts as present.
bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// True when `file` was readable or writable by others and is the owner's alone now.
bool MakeOwnerOnly(const std::string& file) {
    struct stat info {};
    // The mask 077 picks the group and other bits: 0644 leaves 044 and is tightened, 0600 leaves 0
    // and is skipped. A missing file or a link is left alone.
    if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 077) == 0) {
        return false;
    }
    if (::chmod(file.c_str(), kOwnerOnly) != 0) {
        Fail(ERROR_ACCESS_DENIED, "The registry hive file " + file + " cannot be made its owner's alone: " +
                                      CauseOfError(errno) + ".");
    }
    return true;
}

// Writes the file's data to the medium; false with errno set when it cannot.
bool SyncFile(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    bool synced = ::fsync(fd) == 0;
    // Closing may overwrite errno, which the caller reports.
    int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

}  // namespace

std::string PublishedCopyPath(const std::string& hive) {
    return hive + "-published";
}

// Each publication renames a new file into place, so device and inode tell copies apart. Without a
// copy, `identity` is left untouched.
bool IdentifyPublishedCopy(const std::string& hive, PublishedIdentity* identity) {
    struct stat info {};
    if (::stat(PublishedCopyPath(hive).c_str(), &info) != 0) {
        return false;
    }
    *identity = {info.st_dev, info.st_ino};
    return true;
}

void HivePublisher::Repair() {
    bool loosened = false;
    for (const char* suffix : {"", "-wal", "-shm", "-unpublished"}) {
        // The call stands left of the || so that one loosened file does not stop the rest from
        // being tightened.
        loosened = MakeOwnerOnly(m_hive + suffix) || loosened;
    }
    if (loosened || Exists(UnpublishedMarkPath(m_hive)) || !Exists(PublishedCopyPath(m_hive))) {
        Publish();
    }
}

void HivePublisher::MarkUnpublished() {
    // Without O_EXCL, a mark left by an earlier unfinished publication is simply kept.
    int fd = ::open(UnpublishedMarkPath(m_hive).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kOwnerOnly);
    if (fd < 0) {
        Fail(ERROR_REGISTRY_IO_FAILED, "The registry hive " + m_hive + " cannot be changed: the mark " +
                                           UnpublishedMarkPath(m_hive) + " cannot be made: " + CauseOfError(errno) +
                                           ".");
    }
    ::close(fd);
}

void HivePublisher::Publish() {
    // Needs a connection with no transaction open, since SQLite does not nest BEGIN. The lock
    // keeps other writers from committing between the copy and the removal of the mark.
    if (int rc = sqlite3_exec(m_writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        FailCopy("the hive's write lock was not given: " + CauseOfResult(rc, 0));
    }
    try {
        CopyUnderWriteLock();
    } catch (...) {
        sqlite3_exec(m_writer, "ROLLBACK", nullptr, nullptr, nullptr);
        ::unlink(TemporaryCopyPath(m_hive).c_str());
        throw;
    }
    // Nothing was changed: ending the transaction only lets the next writer in.
    sqlite3_exec(m_writer, "ROLLBACK", nullptr, nullptr, nullptr);
}

void HivePublisher::CopyUnderWriteLock() {
    // A second connection is needed because SQLite refuses VACUUM inside a transaction, and
    // m_writer has one open.
    if (!m_reader) {
        sqlite3* reader = nullptr;
        int rc = sqlite3_open_v2(m_hive.c_str(), &reader, SQLITE_OPEN_READWRITE, nullptr);
        m_reader.reset(reader);
        if (rc != SQLITE_OK) {
            FailCopy("the hive cannot be opened to copy it: " + CauseOfResult(rc, sqlite3_system_errno(reader)));
        }
        sqlite3_busy_timeout(reader, kBusyTimeoutMs);
    }
    const std::string temporary = TemporaryCopyPath(m_hive);
    // Left by a process that ended while copying; the folder is the owner's, so nobody else
    // put it there.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
        FailCopy("the unfinished copy " + temporary + " cannot be removed: " + CauseOfError(errno));
    }
    // Made empty and the owner's alone first: a reader that opened the copy while it is being
    // written could hold locks on it that the copy's own transaction waits for.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kOwnerOnly);
    if (fd < 0) {
        FailCopy("the copy " + temporary + " cannot be made: " + CauseOfError(errno));
    }
    ::close(fd);
    sqlite3_stmt* prepared = nullptr;
    int rc = sqlite3_prepare_v2(m_reader.get(), "VACUUM INTO ?1", -1, &prepared, nullptr);
    Statement copy(prepared);
    if (rc == SQLITE_OK) {
        // SQLITE_STATIC makes SQLite use the string in place; `temporary` is declared before
        // `copy` and so outlives it.
        sqlite3_bind_text(copy.get(), 1, temporary.c_str(), -1, SQLITE_STATIC);
        rc = sqlite3_step(copy.get());
    }
    // A failed prepare ends here too, as its result is not SQLITE_DONE.
    if (rc != SQLITE_DONE) {
        FailCopy(CauseOfResult(rc, sqlite3_system_errno(m_reader.get())));
    }
    const std::string published = PublishedCopyPath(m_hive);
    const std::string folder = m_hive.substr(0, m_hive.rfind('/') + 1);
    // The order matters: mode and data are settled before the rename makes the copy visible, and
    // the folder is synced so that the rename itself lasts before the mark goes.
    if (::chmod(temporary.c_str(), kReadableByAll) != 0 || !SyncFile(temporary, O_RDONLY) ||
        ::rename(temporary.c_str(), published.c_str()) != 0 || !SyncFile(folder, O_RDONLY | O_DIRECTORY)) {
        FailCopy(CauseOfError(errno));
    }
    // Removed last, so that a failure in any earlier step leaves it for Repair. It may be absent,
    // as when Repair publishes a first copy.
    if (::unlink(UnpublishedMarkPath(m_hive).c_str()) != 0 && errno != ENOENT) {
        FailCopy("its mark cannot be removed: " + CauseOfError(errno));
    }
}

void HivePublisher::FailCopy(const std::string& cause) const {
    Fail(ERROR_REGISTRY_IO_FAILED, "The registry hive " + m_hive + " was changed, but the copy other users read, " +
                                       PublishedCopyPath(m_hive) + ", cannot be written: " + cause +
                                       ". The next change writes it again.");
}

}  // namespace registry
