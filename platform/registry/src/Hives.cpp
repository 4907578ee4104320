#include "Hives.h"

#include "HiveLocation.h"

#include <unistd.h>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace registry {

namespace {

struct OpenHive {
    std::unique_ptr<Hive> hive;
    pid_t owner = 0;
};

struct HiveTable {
    std::mutex mutex;
    OpenHive hives[2];
    // Hives found damaged in use: kept, as open handles may still point at them, but no longer
    // handed out.
    std::vector<std::unique_ptr<Hive>> retired;
};

// Closes the hive when this process opened it. One inherited across fork() is the parent's: its
// connection is let go unclosed.
void forget(OpenHive& open) {
    if (open.owner != ::getpid()) {
        (void)open.hive.release();
    }
    open.hive.reset();
    open.owner = 0;
}

// Never destroyed, so that other libraries' static destructors may still use the registry.
HiveTable& table() {
    static HiveTable* instance = new HiveTable;
    return *instance;
}

// Closing at exit checkpoints the write-ahead log into the hive file, so that the file alone
// holds every change once no process has it open. A forked child leaves its parent's connection
// alone: SQLite connections must not be used or closed across fork().
void closeAtExit() {
    std::lock_guard lock(table().mutex);
    for (OpenHive& open : table().hives) {
        forget(open);
    }
}

}  // namespace

Hive& Hives::get(HiveKind kind) {
    HiveTable& hives = table();
    std::lock_guard lock(hives.mutex);
    OpenHive& open = hives.hives[kind == HiveKind::Machine ? 0 : 1];
    pid_t self = ::getpid();
    if (open.hive && open.owner == self && open.hive->db().damaged()) {
        hives.retired.push_back(std::move(open.hive));
        open.owner = 0;
    }
    if (!open.hive || open.owner != self) {
        static bool registered = std::atexit(closeAtExit) == 0;
        (void)registered;
        forget(open);
        const HiveLocation location = LocateHive(kind);
        open.hive = std::make_unique<Hive>(HiveDatabase::open(location.file, location.sharing));
        open.owner = self;
    }
    return *open.hive;
}

std::string Hives::fileName(HiveKind kind) {
    return kind == HiveKind::Machine ? "HKLM.db" : "HKCU.db";
}

}  // namespace registry
