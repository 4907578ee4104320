#pragma once
// One use of a cached statement: binds, steps and reads columns, and resets the statement when
// done so the next use starts clean. SQLite failures become RegistryFailure via the database.
#include "HiveDatabase.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace registry {

class Query final {
public:
    Query(HiveDatabase& db, Sql which) : m_db(db), m_stmt(db.GetStatement(which)) {}
    ~Query() {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& Bind(int index, std::int64_t value);
    Query& Bind(int index, std::string_view text);
    Query& BindBlob(int index, const void* data, std::size_t size);

    // True for a row, false when done.
    bool Step();
    // Runs a statement that returns no rows; the number of rows it changed.
    int Run();

    std::int64_t Integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    std::string Text(int column) const;
    std::vector<std::uint8_t> Blob(int column) const;
    std::size_t Size(int column) const {
        return static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column));
    }

private:
    HiveDatabase& m_db;
    sqlite3_stmt* m_stmt;
};

}  // namespace registry
