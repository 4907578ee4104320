#include "Hive.h"

#include "KeyName.h"
#include "Query.h"

namespace registry {

std::optional<KeyId> Hive::FindChild(KeyId parent, std::string_view name, std::string* storedName) {
    Query query(*m_db, Sql::FindChild);
    query.bind(1, parent).bind(2, FoldName(name));
    if (!query.step()) {
        return std::nullopt;
    }
    if (storedName) {
        *storedName = query.text(1);
    }
    return query.integer(0);
}

KeyId Hive::CreateChild(KeyId parent, std::string_view name) {
    Query query(*m_db, Sql::InsertKey);
    query.bind(1, parent).bind(2, name).bind(3, FoldName(name)).run();
    return m_db->LastInsertId();
}

bool Hive::KeyExists(KeyId key) {
    Query query(*m_db, Sql::KeyExists);
    return query.bind(1, key).step();
}

bool Hive::HasChildren(KeyId key) {
    Query query(*m_db, Sql::HasChildren);
    return query.bind(1, key).step();
}

void Hive::DeleteKey(KeyId key) {
    Query(*m_db, Sql::DeleteKeyValues).bind(1, key).run();
    Query(*m_db, Sql::DeleteKey).bind(1, key).run();
}

void Hive::DeleteTree(KeyId key) {
    Query(*m_db, Sql::DeleteTreeValues).bind(1, key).run();
    Query(*m_db, Sql::DeleteTreeKeys).bind(1, key).run();
}

std::optional<std::string> Hive::ChildAt(KeyId parent, std::int64_t index) {
    Query query(*m_db, Sql::NthChild);
    query.bind(1, parent).bind(2, index);
    if (!query.step()) {
        return std::nullopt;
    }
    return query.text(0);
}

std::vector<std::pair<KeyId, std::string>> Hive::Children(KeyId parent) {
    Query query(*m_db, Sql::Children);
    query.bind(1, parent);
    std::vector<std::pair<KeyId, std::string>> found;
    while (query.step()) {
        found.emplace_back(query.integer(0), query.text(1));
    }
    return found;
}

std::optional<StoredValue> Hive::FindValue(KeyId key, std::string_view name) {
    Query query(*m_db, Sql::FindValue);
    query.bind(1, key).bind(2, FoldName(name));
    if (!query.step()) {
        return std::nullopt;
    }
    return StoredValue{std::string(name), static_cast<std::uint32_t>(query.integer(0)), query.blob(1)};
}

void Hive::SetValue(KeyId key, std::string_view name, std::uint32_t type, const void* data,
                    std::size_t size) {
    Query query(*m_db, Sql::UpsertValue);
    query.bind(1, key).bind(2, name).bind(3, FoldName(name)).bind(4, std::int64_t{type});
    query.bindBlob(5, data, size).run();
}

bool Hive::DeleteValue(KeyId key, std::string_view name) {
    Query query(*m_db, Sql::DeleteValue);
    return query.bind(1, key).bind(2, FoldName(name)).run() > 0;
}

std::optional<StoredValue> Hive::ValueAt(KeyId key, std::int64_t index) {
    Query query(*m_db, Sql::NthValue);
    query.bind(1, key).bind(2, index);
    if (!query.step()) {
        return std::nullopt;
    }
    return StoredValue{query.text(0), static_cast<std::uint32_t>(query.integer(1)), query.blob(2)};
}

std::vector<StoredValue> Hive::Values(KeyId key) {
    Query query(*m_db, Sql::Values);
    query.bind(1, key);
    std::vector<StoredValue> found;
    while (query.step()) {
        found.push_back(
            StoredValue{query.text(0), static_cast<std::uint32_t>(query.integer(1)), query.blob(2)});
    }
    return found;
}

}  // namespace registry
