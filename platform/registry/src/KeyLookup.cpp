#include "KeyLookup.h"

#include "KeyCache.h"
#include "KeyName.h"

namespace registry {

KeyLookup::KeyLookup(Hive& hive)
    : m_hive(hive),
      m_lock(hive.Db()),
      m_known(hive.Db().TransactionDepth() == 0 ? &hive.KnownKeys() : nullptr) {
    // Before any row is read, so that a commit between the two is seen as a change.
    if (m_known) {
        m_known->Validate(hive.Db().GetCommitStamp());
    }
}

std::optional<KeyId> KeyLookup::FindChild(KeyId parent, std::string_view level, std::string* storedName) {
    std::string folded = FoldName(level);
    if (m_known) {
        if (const KeyCache::Known* known = m_known->Find(parent, folded)) {
            *storedName = known->name;
            return known->id;
        }
    }
    std::optional<KeyId> child = Read().FindChild(parent, level, storedName);
    if (child && m_known) {
        m_known->Add(parent, std::move(folded), {*child, *storedName});
    }
    return child;
}

Hive& KeyLookup::Read() {
    if (!m_snapshot) {
        m_snapshot.emplace(m_hive.Db());
    }
    return m_hive;
}

}  // namespace registry
