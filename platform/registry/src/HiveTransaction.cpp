#include "HiveTransaction.h"

namespace registry {

HiveTransaction::HiveTransaction(HiveDatabase& db)
    : m_db(db), m_lock(db), m_outermost(db.TransactionDepth() == 0) {
    m_db.RequireWritable();
    m_db.Exec(m_outermost ? "BEGIN IMMEDIATE" : "SAVEPOINT change");
    ++m_db.TransactionDepth();
}

HiveTransaction::~HiveTransaction() {
    --m_db.TransactionDepth();
    if (!m_done) {
        try {
            m_db.Exec(m_outermost ? "ROLLBACK" : "ROLLBACK TO change; RELEASE change");
        } catch (...) {
            // A failed rollback leaves SQLite to undo the transaction itself; nothing was committed.
        }
    }
}

void HiveTransaction::WriteAhead() {
    if (m_outermost) {
        m_db.WriteAhead();
    }
}

void HiveTransaction::Commit() {
    if (m_outermost) {
        m_db.BeforeCommit();
    }
    m_db.Exec(m_outermost ? "COMMIT" : "RELEASE change");
    m_done = true;
    if (m_outermost) {
        m_db.AfterCommit();
    }
}

}  // namespace registry
