#pragma once
// Several reads that see one state of the hive, under the hive's lock: a key path is looked up
// level by level without another process's change slipping in between, and at the cost of one
// read lock instead of one per level. Adds nothing inside a write transaction or another
// snapshot. No write transaction may start while it lives.
#include "HiveDatabase.h"
#include "HiveLock.h"


namespace registry {

class HiveSnapshot final {
public:
    explicit HiveSnapshot(HiveDatabase& db);
    ~HiveSnapshot();
    HiveSnapshot(const HiveSnapshot&) = delete;
    HiveSnapshot& operator=(const HiveSnapshot&) = delete;

private:
    HiveDatabase& m_db;
    HiveLock m_lock;
    bool m_own;
};

}  // namespace registry
