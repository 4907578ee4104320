#include "HiveTransaction.h"

namespace registry {

HiveTransaction::HiveTransaction(HiveDatabase& db)
    : m_db(db), m_lock(db), m_outermost(db.transactionDepth() == 0) {
    m_db.requireWritable();
    m_db.exec(m_outermost ? "BEGIN IMMEDIATE" : "SAVEPOINT change");
    ++m_db.transactionDepth();
}

HiveTransaction::~HiveTransaction() {
    --m_db.transactionDepth();
    if (!m_done) {
        try {
            // ROLLBACK TO leaves the savepoint open; RELEASE removes it.
            m_db.exec(m_outermost ? "ROLLBACK" : "ROLLBACK TO change; RELEASE change");
        } catch (...) {
            // A failed rollback leaves SQLite to undo the transaction itself; nothing was committed.
        }
    }
}

void HiveTransaction::writeAhead() {
    if (m_outermost) {
        m_db.writeAhead();
    }
}

void HiveTransaction::commit() {
    if (m_outermost) {
        m_db.BeforeCommit();
    }
    m_db.exec(m_outermost ? "COMMIT" : "RELEASE change");
    m_done = true;
    if (m_outermost) {
        m_db.AfterCommit();
    }
}

}  // namespace registry
