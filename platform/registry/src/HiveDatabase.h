#pragma once
// One hive file: its SQLite connection, the statements the registry uses (prepared once and
// kept), and the checks that refuse a file that is not a readable hive without writing to it.
// A hive in a folder that cannot be written is opened for reading only; an installation's shared
// hive is then read from its published copy (HivePublication.h), and followed to each newer copy
// at the start of a read. Not thread-safe by itself: callers hold a HiveLock around every use.
#include "HivePublication.h"
#include "SqliteHandles.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace registry {

// The header of a hive's write-ahead-log index, as a state of the hive: every commit of any
// process rewrites it, and SQLite compares it to know whether its page cache still holds.
using CommitStamp = std::array<unsigned char, 48>;

enum class Sql {
    FindChild,
    InsertKey,
    KeyExists,
    HasChildren,
    DeleteKeyValues,
    DeleteKey,
    NthChild,
    FindValue,
    UpsertValue,
    DeleteValue,
    NthValue,
    Children,
    Values,
    DeleteTreeValues,
    DeleteTreeKeys,
    BeginRead,
    EndRead,
    Count
};

// Whose hive it is: a shared one is an installation's, read by users who may not change it.
enum class HiveSharing { Private, Shared };

class HiveDatabase final {
public:
    // Opens (or, for a missing or empty file, creates) the hive at `path`. Throws RegistryFailure:
    // ERROR_BADDB for a file that is not a hive of ours, naming the file. The whole file is
    // checked only when a process ended without closing it.
    static std::unique_ptr<HiveDatabase> open(const std::string& path, HiveSharing sharing);
    ~HiveDatabase();
    HiveDatabase(const HiveDatabase&) = delete;
    HiveDatabase& operator=(const HiveDatabase&) = delete;

    // Taken by a HiveLock. The outermost lock of a thread moves a reader of a published copy to
    // the newest copy, so that each read sees the latest whole state and a lookup sees one.
    void Enter();
    void Leave();
    const std::string& path() const { return m_path; }

    // The cached statement; use it through a Query, which resets it afterwards.
    sqlite3_stmt* statement(Sql which);
    void exec(const char* sql);
    std::int64_t lastInsertId() const { return sqlite3_last_insert_rowid(m_db.get()); }
    // Throws the failure that SQLite result `rc` stands for, naming the file and `what`.
    [[noreturn]] void fail(int rc, const char* what) const;

    int& transactionDepth() { return m_transactionDepth; }
    // True once a read found the file damaged; the hive is then opened afresh at its next use.
    bool damaged() const { return m_damaged; }

    // The hive's commit stamp as it is now, read without a lock or a transaction; none while a
    // writer is rewriting it, and none for a read-only hive, whose index may live in this
    // process's memory alone.
    std::optional<CommitStamp> commitStamp();

    // Reads every page of the hive; throws ERROR_BADDB naming the damage when there is any.
    void checkIntegrity(const char* pragma);
    // Fails with the reason when the hive can only be read.
    void requireWritable() const;
    // Writes the open write transaction's changes to the log without committing them, so that a
    // lack of space shows before any hive of a batch commits; the COMMIT then adds one page.
    void writeAhead();
    // Around the outermost commit: a shared hive's copy for its readers is marked out of date
    // inside the transaction and published after it.
    void BeforeCommit();
    void AfterCommit();

private:
    static std::unique_ptr<HiveDatabase> openPublished(const std::string& path, const std::string& readOnly,
                                                       const PublishedIdentity& published);
    HiveDatabase(std::string path, std::string readOnly) : m_path(std::move(path)), m_readOnly(std::move(readOnly)) {}
    void openFile(const std::string& uri, int flags);
    void prepareSchema();
    void createSchema();
    void useWriteAheadLog();
    void followPublished();

    // Declared before the statements, which must be finalized before it closes.
    Connection m_db;
    std::string m_path;
    // Why the hive cannot be written, when it cannot.
    std::string m_readOnly;
    std::recursive_mutex m_mutex;
    int m_lockDepth = 0;
    std::array<Statement, static_cast<std::size_t>(Sql::Count)> m_statements{};
    sqlite3_file* m_file = nullptr;
    // The writer of a shared hive publishes its copy; a reader of that copy knows which it holds.
    std::unique_ptr<HivePublisher> m_publisher;
    std::optional<PublishedIdentity> m_published;
    int m_transactionDepth = 0;
    mutable std::atomic<bool> m_damaged{false};
};

}  // namespace registry
