#pragma once
// The hive's lock held for one scope: every use of a hive's rows is inside one.
#include "HiveDatabase.h"

namespace registry {

class HiveLock final {
public:
    explicit HiveLock(HiveDatabase& db) : m_db(db) { m_db.Enter(); }
    ~HiveLock() { m_db.Leave(); }
    HiveLock(const HiveLock&) = delete;
    HiveLock& operator=(const HiveLock&) = delete;

private:
    HiveDatabase& m_db;
};

}  // namespace registry
