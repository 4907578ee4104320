#pragma once
// A write transaction on one hive, held with the hive's lock. The outermost one is BEGIN
// IMMEDIATE (so a writer waits for others up front instead of failing half-way); nested ones are
// savepoints, so a failed inner change is undone while the outer batch (an import) goes on to
// decide. Rolls back unless committed. Refused at once on a hive that can only be read.
#include "HiveDatabase.h"
#include "HiveLock.h"


namespace registry {

class HiveTransaction final {
public:
    explicit HiveTransaction(HiveDatabase& db);
    ~HiveTransaction();
    HiveTransaction(const HiveTransaction&) = delete;
    HiveTransaction& operator=(const HiveTransaction&) = delete;

    // See HiveDatabase::writeAhead; nothing to do for a nested transaction.
    void writeAhead();
    void commit();

private:
    HiveDatabase& m_db;
    HiveLock m_lock;
    bool m_outermost;
    bool m_done = false;
};

}  // namespace registry
