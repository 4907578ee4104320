#include "Hive.h"

#include "KeyName.h"
#include "Query.h"

namespace registry {

std::optional<KeyId> Hive::FindChild(KeyId parent, std::string_view name, std::string* storedName) {
    Query query(*m_db, Sql::FindChild);
    query.Bind(1, parent).Bind(2, FoldName(name));
    if (!query.Step()) {
        return std::nullopt;
    }
    if (storedName) {
        *storedName = query.Text(1);
    }
    return query.Integer(0);
}

KeyId Hive::CreateChild(KeyId parent, std::string_view name) {
    Query query(*m_db, Sql::InsertKey);
    query.Bind(1, parent).Bind(2, name).Bind(3, FoldName(name)).Run();
    return m_db->LastInsertId();
}

bool Hive::KeyExists(KeyId key) {
    Query query(*m_db, Sql::KeyExists);
    return query.Bind(1, key).Step();
}

bool Hive::HasChildren(KeyId key) {
    Query query(*m_db, Sql::HasChildren);
    return query.Bind(1, key).Step();
}

void Hive::DeleteKey(KeyId key) {
    Query(*m_db, Sql::DeleteKeyValues).Bind(1, key).Run();
    Query(*m_db, Sql::DeleteKey).Bind(1, key).Run();
}

void Hive::DeleteTree(KeyId key) {
    Query(*m_db, Sql::DeleteTreeValues).Bind(1, key).Run();
    Query(*m_db, Sql::DeleteTreeKeys).Bind(1, key).Run();
}

std::optional<std::string> Hive::ChildAt(KeyId parent, std::int64_t index) {
    Query query(*m_db, Sql::NthChild);
    query.Bind(1, parent).Bind(2, index);
    if (!query.Step()) {
        return std::nullopt;
    }
    return query.Text(0);
}

std::vector<std::pair<KeyId, std::string>> Hive::Children(KeyId parent) {
    Query query(*m_db, Sql::Children);
    query.Bind(1, parent);
    std::vector<std::pair<KeyId, std::string>> found;
    while (query.Step()) {
        found.emplace_back(query.Integer(0), query.Text(1));
    }
    return found;
}

std::optional<StoredValue> Hive::FindValue(KeyId key, std::string_view name) {
    Query query(*m_db, Sql::FindValue);
    query.Bind(1, key).Bind(2, FoldName(name));
    if (!query.Step()) {
        return std::nullopt;
    }
    return StoredValue{std::string(name), static_cast<std::uint32_t>(query.Integer(0)), query.Blob(1)};
}

void Hive::SetValue(KeyId key, std::string_view name, std::uint32_t type, const void* data,
                    std::size_t size) {
    Query query(*m_db, Sql::UpsertValue);
    query.Bind(1, key).Bind(2, name).Bind(3, FoldName(name)).Bind(4, std::int64_t{type});
    query.BindBlob(5, data, size).Run();
}

bool Hive::DeleteValue(KeyId key, std::string_view name) {
    Query query(*m_db, Sql::DeleteValue);
    return query.Bind(1, key).Bind(2, FoldName(name)).Run() > 0;
}

std::optional<StoredValue> Hive::ValueAt(KeyId key, std::int64_t index) {
    Query query(*m_db, Sql::NthValue);
    query.Bind(1, key).Bind(2, index);
    if (!query.Step()) {
        return std::nullopt;
    }
    return StoredValue{query.Text(0), static_cast<std::uint32_t>(query.Integer(1)), query.Blob(2)};
}

std::vector<StoredValue> Hive::Values(KeyId key) {
    Query query(*m_db, Sql::Values);
    query.Bind(1, key);
    std::vector<StoredValue> found;
    while (query.Step()) {
        found.push_back(
            StoredValue{query.Text(0), static_cast<std::uint32_t>(query.Integer(1)), query.Blob(2)});
    }
    return found;
}

}  // namespace registry
