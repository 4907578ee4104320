#pragma once
// The reads of one key lookup: levels from the hive's key cache where it holds them, the rest
// (and whatever else the lookup reads) in one snapshot begun at the first read it needs. Inside
// a write transaction of this thread, whose changes are not committed yet, everything is read
// from the rows. Holds the hive's lock while it lives.
#include "Hive.h"
#include "HiveLock.h"
#include "HiveSnapshot.h"

#include <optional>
#include <string>
#include <string_view>

namespace registry {

class KeyCache;

class KeyLookup final {
public:
    explicit KeyLookup(Hive& hive);
    KeyLookup(const KeyLookup&) = delete;
    KeyLookup& operator=(const KeyLookup&) = delete;

    // The child `level` of `parent`, with its name as written into `storedName`.
    std::optional<KeyId> findChild(KeyId parent, std::string_view level, std::string* storedName);
    // The hive, for reads other than levels, which see the lookup's snapshot.
    Hive& read();
    // From now on levels are read from the rows alone. A level taken from the cache was there
    // when the lookup began; by the time its snapshot began, another process may have deleted it.
    void readRowsOnly() { m_known = nullptr; }

private:
    Hive& m_hive;
    HiveLock m_lock;
    KeyCache* m_known;
    std::optional<HiveSnapshot> m_snapshot;
};

}  // namespace registry
