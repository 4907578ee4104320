#include "HiveSnapshot.h"

#include "Query.h"

namespace registry {

HiveSnapshot::HiveSnapshot(HiveDatabase& db)
    : m_db(db), m_lock(db), m_own(db.TransactionDepth() == 0) {
    if (m_own) {
        Query(m_db, Sql::BeginRead).Run();
    }
    ++m_db.TransactionDepth();
}

HiveSnapshot::~HiveSnapshot() {
    --m_db.TransactionDepth();
    if (m_own) {
        try {
            Query(m_db, Sql::EndRead).Run();
        } catch (...) {
            // Ending a read changes nothing; the next BEGIN would report a connection in trouble.
        }
    }
}

}  // namespace registry
