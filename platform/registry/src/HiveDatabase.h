#pragma once
// One hive file: its SQLite connection, the statements the registry uses (prepared once and
// kept), and the checks that refuse a file that is not a readable hive without writing to it.
// A hive in a folder that cannot be written is opened for reading only. Not thread-safe by
// itself: callers hold mutex() around every use.
#include <sqlite3.h>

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

class HiveDatabase final {
public:
    // Opens (or, for a missing or empty file, creates) the hive at `path`. Throws RegistryFailure:
    // ERROR_BADDB for a file that is not a hive of ours, naming the file. The whole file is
    // checked only when a process ended without closing it. A `shared` hive is an installation's,
    // read by users who may not change it.
    static std::unique_ptr<HiveDatabase> open(const std::string& path, bool shared);
    ~HiveDatabase();
    HiveDatabase(const HiveDatabase&) = delete;
    HiveDatabase& operator=(const HiveDatabase&) = delete;

    std::recursive_mutex& mutex() { return m_mutex; }
    const std::string& path() const { return m_path; }

    // The cached statement; use it through a Query, which resets it afterwards.
    sqlite3_stmt* statement(Sql which);
    void exec(const char* sql);
    std::int64_t lastInsertId() const { return sqlite3_last_insert_rowid(m_db); }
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

private:
    HiveDatabase(sqlite3* db, std::string path, std::string readOnly)
        : m_db(db), m_path(std::move(path)), m_readOnly(std::move(readOnly)) {}
    void prepareSchema();
    void createSchema();
    void useWriteAheadLog();

    sqlite3* m_db;
    std::string m_path;
    // Why the hive cannot be written, when it cannot.
    std::string m_readOnly;
    std::recursive_mutex m_mutex;
    std::array<sqlite3_stmt*, static_cast<std::size_t>(Sql::Count)> m_statements{};
    sqlite3_file* m_file = nullptr;
    int m_transactionDepth = 0;
    mutable std::atomic<bool> m_damaged{false};
};

}  // namespace registry
