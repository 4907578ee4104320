#include "KeyLookup.h"

#include "KeyCache.h"
#include "KeyName.h"

namespace registry {

KeyLookup::KeyLookup(Hive& hive)
    : m_hive(hive),
      m_lock(hive.db()),
      m_known(hive.db().transactionDepth() == 0 ? &hive.knownKeys() : nullptr) {
    // Before any row is read, so that a commit between the two is seen as a change.
    if (m_known) {
        m_known->validate(hive.db().commitStamp());
    }
}

std::optional<KeyId> KeyLookup::findChild(KeyId parent, std::string_view level, std::string* storedName) {
    std::string folded = FoldName(level);
    if (m_known) {
        if (const KeyCache::Known* known = m_known->find(parent, folded)) {
            *storedName = known->name;
            return known->id;
        }
    }
    std::optional<KeyId> child = read().findChild(parent, level, storedName);
    if (child && m_known) {
        m_known->add(parent, std::move(folded), {*child, *storedName});
    }
    return child;
}

Hive& KeyLookup::read() {
    if (!m_snapshot) {
        m_snapshot.emplace(m_hive.db());
    }
    return m_hive;
}

}  // namespace registry
