#include "HiveSnapshot.h"

#include "Query.h"

namespace registry {

HiveSnapshot::HiveSnapshot(HiveDatabase& db)
    : m_db(db), m_lock(db), m_own(db.transactionDepth() == 0) {
    if (m_own) {
        Query(m_db, Sql::BeginRead).run();
    }
    ++m_db.transactionDepth();
}

HiveSnapshot::~HiveSnapshot() {
    --m_db.transactionDepth();
    if (m_own) {
        try {
            Query(m_db, Sql::EndRead).run();
        } catch (...) {
            // Ending a read changes nothing; the next BEGIN would report a connection in trouble.
        }
    }
}

}  // namespace registry
