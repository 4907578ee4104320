#include "HiveDatabase.h"

#include "FaultCauses.h"
#include "RegistryFailure.h"
#include "registry/Registry.h"
#include "sys/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace registry {

namespace {

// Marks a database as a hive of ours ("PAVR"), so that some other SQLite file is refused.
constexpr int kApplicationId = 0x50415652;
constexpr int kSchemaVersion = 1;
// Several processes may write at once; a writer waits this long for another's transaction.
constexpr int kBusyTimeoutMs = 60000;
constexpr int kRetryMs = 5;
// The write-ahead-log index is mapped in regions of this size; the first begins with two copies
// of its header. A writer writes the second copy, then the first: copies that differ are being
// rewritten. The header's byte 12 is set once it is initialised.
constexpr int kLogIndexRegion = 32768;
constexpr std::size_t kIsInitByte = 12;
// Every open connection holds a read lock on this byte of the hive's shared-memory file (the
// "DMS" lock of SQLite's write-ahead-log format).
constexpr off_t kShmConnectionLockByte = 128;

constexpr const char* kSchema =
    "CREATE TABLE keys(id INTEGER PRIMARY KEY AUTOINCREMENT, parent INTEGER NOT NULL,"
    " name TEXT NOT NULL, folded TEXT NOT NULL);"
    "CREATE UNIQUE INDEX keys_by_parent ON keys(parent, folded);"
    "CREATE TABLE vals(key INTEGER NOT NULL, name TEXT NOT NULL, folded TEXT NOT NULL,"
    " type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(key, folded)) WITHOUT ROWID;"
    "INSERT INTO keys(id, parent, name, folded) VALUES(1, 0, '', '');";

// Ids are never reused (AUTOINCREMENT), so a handle whose key row is gone knows it was deleted.
constexpr std::array<const char*, static_cast<std::size_t>(Sql::Count)> kStatements = {
    "SELECT id, name FROM keys WHERE parent = ?1 AND folded = ?2",
    "INSERT INTO keys(parent, name, folded) VALUES(?1, ?2, ?3)",
    "SELECT 1 FROM keys WHERE id = ?1",
    "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1",
    "DELETE FROM vals WHERE key = ?1",
    "DELETE FROM keys WHERE id = ?1",
    "SELECT name FROM keys WHERE parent = ?1 ORDER BY folded LIMIT 1 OFFSET ?2",
    "SELECT type, data FROM vals WHERE key = ?1 AND folded = ?2",
    "INSERT INTO vals(key, name, folded, type, data) VALUES(?1, ?2, ?3, ?4, ?5)"
    " ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data",
    "DELETE FROM vals WHERE key = ?1 AND folded = ?2",
    "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY folded LIMIT 1 OFFSET ?2",
    "SELECT id, name FROM keys WHERE parent = ?1 ORDER BY folded",
    "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY folded",
    "DELETE FROM vals WHERE key IN (WITH RECURSIVE sub(id) AS (SELECT ?1 UNION ALL"
    " SELECT keys.id FROM keys JOIN sub ON keys.parent = sub.id) SELECT id FROM sub)",
    "DELETE FROM keys WHERE id IN (WITH RECURSIVE sub(id) AS (SELECT ?1 UNION ALL"
    " SELECT keys.id FROM keys JOIN sub ON keys.parent = sub.id) SELECT id FROM sub)",
    "BEGIN",
    "COMMIT",
};

[[noreturn]] void FailBadDb(const std::string& path, const std::string& reason) {
    Fail(ERROR_BADDB,
         "The registry hive " + path + " cannot be read: " + reason + ". The file was left as it is.");
}

// The hive file and its companions are looked at before SQLite opens them: SQLite would follow a
// link that leads nowhere and create its target, and report a file that is not a database only
// at the first read. Looking first keeps such a file from ever being touched. True when the
// header says the file is in write-ahead-log mode already.
bool CheckFiles(const std::string& path) {
    int error = 0;
    // The magic text, then at offsets 18 and 19 the write and read versions: 2 for the log.
    char header[20] = {};
    bool headerRead = false;
    if (std::string fault = FileFault(path, &error, header, &headerRead); !fault.empty()) {
        Fail(error == EACCES || error == EPERM ? ERROR_ACCESS_DENIED : ERROR_BADDB,
             "The registry hive " + path + " cannot be read: " + fault + ". The file was left as it is.");
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string companion = path + suffix;
        if (std::string fault = FileFault(companion, &error); !fault.empty()) {
            Fail(ERROR_REGISTRY_IO_FAILED, "The registry hive " + path + " cannot be opened: its file " +
                                               companion + " cannot be used: " + fault + ".");
        }
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || info.st_size == 0) {
        return false;
    }
    // Empty when it was first looked at, the file has since been written by another process
    // making the hive: its header is read now, with the size just seen.
    if (!headerRead) {
        headerRead = ReadFileStart(path, header, sizeof header);
    }
    if (!headerRead || std::memcmp(header, "SQLite format 3", 16) != 0) {
        FailBadDb(path, "it is not a registry database");
    }
    return header[18] == 2 && header[19] == 2;
}

// A process that ended without closing the hive leaves its write-ahead log behind with no
// connection holding the shared memory, and only then can a check find damage: a clean close
// removes the log. Asked before this process opens the hive, so closing the probe's descriptor
// drops no lock of ours.
bool EndedUncleanly(const std::string& path) {
    struct stat log {};
    if (::stat((path + "-wal").c_str(), &log) != 0 || log.st_size == 0) {
        return false;
    }
    int fd = ::open((path + "-shm").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return true;
    }
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = kShmConnectionLockByte;
    probe.l_len = 1;
    bool connected = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    return !connected;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::string FileUri(const std::string& path, const char* parameters) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[static_cast<unsigned char>(c) >> 4];
            uri += kHex[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    return uri + parameters;
}

// SQLite reads a write-ahead-log hive in a folder it cannot write only with the log's files
// present, or when told that the file cannot change, which holds in such a folder once no log
// is left: nobody can write there.
std::string ReadOnlyUri(const std::string& path) {
    return FileUri(path, Exists(path + "-wal") ? "?mode=ro" : "?mode=ro&immutable=1");
}

// A shared hive's file is made the owner's alone before SQLite creates it, so that its log and
// shared memory, which SQLite makes with the file's mode, are never open to anybody else.
void CreateOwnerOnly(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno != EEXIST) {
        Fail(ERROR_ACCESS_DENIED,
             "The registry hive " + path + " cannot be created: " + CauseOfError(errno) + ".");
    }
    if (fd >= 0) {
        ::close(fd);
    }
}

void MakeFolder(const std::string& folder, mode_t mode) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return;
    }
    std::string partial;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        pos = folder.find('/', pos + 1);
        partial = folder.substr(0, pos);
        if (!partial.empty() && ::mkdir(partial.c_str(), mode) != 0 && errno != EEXIST) {
            Fail(ERROR_PATH_NOT_FOUND,
                 "The registry folder " + folder + " cannot be created: " + CauseOfError(errno) + ".");
        }
    }
}

int PragmaInt(sqlite3* db, const char* sql) {
    FirstColumn result = RunOnce(db, sql);
    return result.rc == SQLITE_ROW ? static_cast<int>(std::strtol(result.text.c_str(), nullptr, 10)) : -1;
}

// The system error behind SQLite's last failure: SQLite keeps it for some calls only, and each
// of its files (the hive and its log) keeps its own last one.
int SystemErrorOf(sqlite3* db) {
    if (int error = sqlite3_system_errno(db); error != 0) {
        return error;
    }
    int error = 0;
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log &&
        log->pMethods && log->pMethods->xFileControl(log, SQLITE_FCNTL_LAST_ERRNO, &error) == SQLITE_OK &&
        error != 0) {
        return error;
    }
    return sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &error) == SQLITE_OK ? error : 0;
}

}  // namespace

std::unique_ptr<HiveDatabase> HiveDatabase::Open(const std::string& path, HiveSharing sharing) {
    const bool shared = sharing == HiveSharing::Shared;
    std::string folder = path.substr(0, path.rfind('/'));
    // A shared hive's folder is readable by every user; a user's own is theirs alone.
    MakeFolder(folder, shared ? 0755 : 0700);
    std::string readOnly = ReadOnlyFault(folder);
    if (shared && !readOnly.empty()) {
        readOnly += "; changing it needs the rights of whoever installed the program";
        PublishedIdentity published;
        if (IdentifyPublishedCopy(path, &published)) {
            return OpenPublished(path, readOnly, published);
        }
    }
    bool logged = CheckFiles(path);
    if (!readOnly.empty() && !Exists(path)) {
        Fail(ERROR_ACCESS_DENIED, "The registry hive " + path + " cannot be created: " + ReadOnlyFault(folder) + ".");
    }
    if (shared && readOnly.empty()) {
        CreateOwnerOnly(path);
    }
    bool unclean = EndedUncleanly(path);
    std::unique_ptr<HiveDatabase> hive(new HiveDatabase(path, readOnly));
    if (readOnly.empty()) {
        hive->OpenFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    } else {
        hive->OpenFile(ReadOnlyUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    }
    hive->PrepareSchema();
    if (unclean) {
        hive->CheckIntegrity("PRAGMA quick_check(1)");
        // Moves the left-over log into the file, so that the next process to open the hive finds
        // no log and has nothing to check. Best effort: another process may be using it by now.
        if (readOnly.empty()) {
            sqlite3_wal_checkpoint_v2(hive->m_db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        }
    }
    // WAL with synchronous=NORMAL: a commit is in the file system once COMMIT returns, so a killed
    // process loses at most its transaction under way; only a power cut may lose the last commits.
    if (readOnly.empty() && !logged) {
        hive->UseWriteAheadLog();
    }
    hive->Exec("PRAGMA synchronous = NORMAL");
    hive->Exec("PRAGMA foreign_keys = OFF");
    if (shared && readOnly.empty()) {
        hive->m_publisher = std::make_unique<HivePublisher>(path, hive->m_db.get());
        hive->m_publisher->Repair();
    }
    return hive;
}

// The copy never changes once published: read without locks, and left for a newer one by
// FollowPublished.
std::unique_ptr<HiveDatabase> HiveDatabase::OpenPublished(const std::string& path, const std::string& readOnly,
                                                          const PublishedIdentity& published) {
    std::unique_ptr<HiveDatabase> hive(new HiveDatabase(path, readOnly));
    hive->OpenFile(FileUri(PublishedCopyPath(path), "?mode=ro&immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    hive->PrepareSchema();
    hive->m_published = published;
    return hive;
}

HiveDatabase::~HiveDatabase() = default;

void HiveDatabase::OpenFile(const std::string& uri, int flags) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, flags, nullptr);
    m_db.reset(db);
    if (rc != SQLITE_OK) {
        FailOnResult(rc, "opening it");
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
}

void HiveDatabase::FollowPublished() {
    PublishedIdentity newest;
    if (!IdentifyPublishedCopy(m_path, &newest) || newest == *m_published) {
        return;
    }
    for (Statement& stmt : m_statements) {
        stmt.reset();
    }
    m_file = nullptr;
    OpenFile(FileUri(PublishedCopyPath(m_path), "?mode=ro&immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    m_published = newest;
    PrepareSchema();
}

void HiveDatabase::Enter() {
    m_mutex.lock();
    if (m_lockDepth++ == 0 && m_published) {
        try {
            FollowPublished();
        } catch (...) {
            Leave();
            throw;
        }
    }
}

void HiveDatabase::Leave() {
    --m_lockDepth;
    m_mutex.unlock();
}

void HiveDatabase::BeforeCommit() {
    if (m_publisher) {
        m_publisher->MarkUnpublished();
    }
}

void HiveDatabase::AfterCommit() {
    if (m_publisher) {
        m_publisher->Publish();
    }
}

void HiveDatabase::PrepareSchema() {
    // Both numbers in one read of the file.
    Exec("BEGIN");
    int applicationId = PragmaInt(m_db.get(), "PRAGMA application_id");
    int version = PragmaInt(m_db.get(), "PRAGMA user_version");
    int rc = applicationId < 0 ? sqlite3_errcode(m_db.get()) : SQLITE_OK;
    Exec("COMMIT");
    if (rc != SQLITE_OK) {
        FailOnResult(rc, "reading its header");
    }
    if (applicationId == 0 && m_readOnly.empty()) {
        // New, or being made by another process this moment: decide inside the write lock.
        Exec("BEGIN IMMEDIATE");
        applicationId = PragmaInt(m_db.get(), "PRAGMA application_id");
        if (applicationId == 0 && PragmaInt(m_db.get(), "SELECT count(*) FROM sqlite_master") == 0) {
            CreateSchema();
        }
        applicationId = PragmaInt(m_db.get(), "PRAGMA application_id");
        version = PragmaInt(m_db.get(), "PRAGMA user_version");
        Exec("COMMIT");
    }
    if (applicationId != kApplicationId || version != kSchemaVersion) {
        FailBadDb(m_path, "it is a database of another kind or version");
    }
}

void HiveDatabase::CreateSchema() {
    if (int rc = sqlite3_exec(m_db.get(), kSchema, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        FailOnResult(rc, "creating it");
    }
    std::string stamp = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                        "; PRAGMA user_version = " + std::to_string(kSchemaVersion);
    Exec(stamp.c_str());
}

void HiveDatabase::UseWriteAheadLog() {
    // Changing the journal mode needs the file to itself and does not wait for other
    // processes, so a hive that several processes open at once for the first time retries.
    for (int waited = 0;; waited += kRetryMs) {
        auto [rc, mode] = RunOnce(m_db.get(), "PRAGMA journal_mode = WAL");
        if (mode == "wal") {
            return;
        }
        if ((rc != SQLITE_ROW && (rc & 0xFF) != SQLITE_BUSY) || waited >= kBusyTimeoutMs) {
            FailOnResult(rc == SQLITE_ROW ? SQLITE_BUSY : rc, "switching it to write-ahead logging");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
    }
}

std::optional<CommitStamp> HiveDatabase::GetCommitStamp() {
    if (!m_readOnly.empty()) {
        return std::nullopt;
    }
    if (!m_file && (sqlite3_file_control(m_db.get(), "main", SQLITE_FCNTL_FILE_POINTER, &m_file) != SQLITE_OK ||
                    !m_file || !m_file->pMethods || m_file->pMethods->iVersion < 2)) {
        m_file = nullptr;
        return std::nullopt;
    }
    // The region is SQLite's own mapping on this connection: a descriptor of ours on the
    // shared-memory file would drop the connection's locks on it when closed.
    void volatile* region = nullptr;
    if (m_file->pMethods->xShmMap(m_file, 0, kLogIndexRegion, 0, &region) != SQLITE_OK || !region) {
        return std::nullopt;
    }
    const auto* copies = static_cast<const volatile unsigned char*>(region);
    CommitStamp first{};
    CommitStamp second{};
    for (std::size_t i = 0; i < first.size(); ++i) {
        first[i] = copies[i];
    }
    std::atomic_thread_fence(std::memory_order_seq_cst);
    for (std::size_t i = 0; i < second.size(); ++i) {
        second[i] = copies[second.size() + i];
    }
    if (first != second || first[kIsInitByte] == 0) {
        return std::nullopt;
    }
    return first;
}

void HiveDatabase::CheckIntegrity(const char* pragma) {
    auto [rc, result] = RunOnce(m_db.get(), pragma);
    if (rc != SQLITE_ROW) {
        FailOnResult(rc, "checking it");
    }
    if (result != "ok") {
        FailBadDb(m_path, "it is damaged (" + result + ")");
    }
}

sqlite3_stmt* HiveDatabase::GetStatement(Sql which) {
    auto index = static_cast<std::size_t>(which);
    Statement& stmt = m_statements[index];
    if (!stmt) {
        sqlite3_stmt* prepared = nullptr;
        int rc =
            sqlite3_prepare_v3(m_db.get(), kStatements[index], -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
        stmt.reset(prepared);
        if (rc != SQLITE_OK) {
            FailOnResult(rc, "preparing a query");
        }
    }
    return stmt.get();
}

void HiveDatabase::Exec(const char* sql) {
    if (int rc = sqlite3_exec(m_db.get(), sql, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        FailOnResult(rc, sql);
    }
}

void HiveDatabase::RequireWritable() const {
    if (!m_readOnly.empty()) {
        Fail(ERROR_ACCESS_DENIED, "The registry hive " + m_path + " cannot be changed: " + m_readOnly + ".");
    }
}

void HiveDatabase::WriteAhead() {
    if (int rc = sqlite3_db_cacheflush(m_db.get()); rc != SQLITE_OK) {
        FailOnResult(rc, "writing the changes");
    }
}

void HiveDatabase::FailOnResult(int rc, const char* what) const {
    int systemError = SystemErrorOf(m_db.get());
    int primary = rc & 0xFF;
    std::string cause =
        primary == SQLITE_READONLY && !m_readOnly.empty() ? m_readOnly : CauseOfResult(rc, systemError);
    std::string detail = cause + " (while " + what + ")";
    bool denied = primary == SQLITE_PERM || primary == SQLITE_READONLY ||
                  (primary == SQLITE_CANTOPEN &&
                   (systemError == EACCES || systemError == EPERM || systemError == EROFS));
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
        m_damaged = true;
        FailBadDb(m_path, detail);
    }
    if (primary == SQLITE_NOMEM) {
        Fail(ERROR_NOT_ENOUGH_MEMORY, "Out of memory using the registry hive " + m_path + ".");
    }
    Fail(denied ? ERROR_ACCESS_DENIED : ERROR_REGISTRY_IO_FAILED,
         "The registry hive " + m_path + " cannot be " + (denied ? "written" : "used") + ": " + detail + ".");
}

}  // namespace registry
