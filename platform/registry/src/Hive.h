#pragma once
// The keys and values of one hive, as rows of its database: the operations the registry
// functions are made of. Callers hold the database's lock (a HiveTransaction for changes).
// Knows nothing of handles or access rights.
#include "HiveDatabase.h"
#include "KeyCache.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace registry {

using KeyId = std::int64_t;

struct StoredValue {
    std::string name;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
};

class Hive final {
public:
    static constexpr KeyId kRootId = 1;

    explicit Hive(std::unique_ptr<HiveDatabase> db) : m_db(std::move(db)) {}

    HiveDatabase& Db() { return *m_db; }

    KeyCache& KnownKeys() { return m_knownKeys; }

    // The child's id, and its name as written into `storedName` when given.
    std::optional<KeyId> FindChild(KeyId parent, std::string_view name, std::string* storedName = nullptr);
    KeyId CreateChild(KeyId parent, std::string_view name);
    bool KeyExists(KeyId key);
    bool HasChildren(KeyId key);
    void DeleteKey(KeyId key);
    void DeleteTree(KeyId key);
    std::optional<std::string> ChildAt(KeyId parent, std::int64_t index);
    // All children with their names as written, in enumeration order.
    std::vector<std::pair<KeyId, std::string>> Children(KeyId parent);

    std::optional<StoredValue> FindValue(KeyId key, std::string_view name);
    void SetValue(KeyId key, std::string_view name, std::uint32_t type, const void* data, std::size_t size);
    bool DeleteValue(KeyId key, std::string_view name);
    std::optional<StoredValue> ValueAt(KeyId key, std::int64_t index);
    // All values of `key` in enumeration order.
    std::vector<StoredValue> Values(KeyId key);

private:
    std::unique_ptr<HiveDatabase> m_db;
    KeyCache m_knownKeys;
};

}  // namespace registry
