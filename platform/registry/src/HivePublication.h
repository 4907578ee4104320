#pragma once
// The copy of an installation's machine hive that its other users read. They never open the
// hive itself: its file, log and shared memory are the owner's alone (0600), so no reader can
// hold a lock that delays or fails a write. After each committed change the writer copies the
// whole hive, under its write lock so that copies are renamed in the order of their states, into
// a temporary file beside it, makes it readable by all (0644, rollback journal) and renames it
// over the published copy: a reader opens a file that never changes and finds one whole state.
// A mark made inside the transaction before it commits, and taken away once its copy is in
// place, tells the next writer that a process ended in between, and the copy is made again.
#include "SqliteHandles.h"

#include <string>
#include <sys/types.h>

namespace registry {

// The published copy of the hive at `hive`.
std::string PublishedCopyPath(const std::string& hive);

// The copy's file as it is now (device and inode), to see that a newer one was renamed over it.
struct PublishedIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const PublishedIdentity&) const = default;
};
// False when there is no copy.
bool IdentifyPublishedCopy(const std::string& hive, PublishedIdentity* identity);

class HivePublisher final {
public:
    // For the hive at `hive`, whose writer holds `writer` open.
    HivePublisher(std::string hive, sqlite3* writer) : m_hive(std::move(hive)), m_writer(writer) {}

    // Makes the hive's files the owner's alone, as an installation made before kept them readable
    // by all, and publishes when that was needed, or the last copy is missing or was left
    // unfinished.
    void Repair();
    // Inside the write transaction, before it commits.
    void MarkUnpublished();
    // After the commit.
    void Publish();

private:
    void CopyUnderWriteLock();
    [[noreturn]] void FailCopy(const std::string& cause) const;

    std::string m_hive;
    sqlite3* m_writer;
    // Its own connection: a copy cannot be made inside the writer's transaction, which holds the
    // write lock while the copy is made.
    Connection m_reader;
};

}  // namespace registry
