#include "Query.h"

namespace registry {

Query& Query::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(m_stmt, index, value);
    return *this;
}

Query& Query::Bind(int index, std::string_view text) {
    sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Query& Query::BindBlob(int index, const void* data, std::size_t size) {
    // A zero-length blob must still be a blob, not NULL: the column is NOT NULL.
    static const char empty = 0;
    sqlite3_bind_blob(m_stmt, index, size ? data : &empty, static_cast<int>(size), SQLITE_TRANSIENT);
    return *this;
}

bool Query::Step() {
    int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc != SQLITE_DONE) {
        m_db.FailOnResult(rc, "running a query");
    }
    return false;
}

int Query::Run() {
    Step();
    return sqlite3_changes(sqlite3_db_handle(m_stmt));
}

std::string Query::Text(int column) const {
    const unsigned char* data = sqlite3_column_text(m_stmt, column);
    return data ? std::string(reinterpret_cast<const char*>(data), Size(column)) : std::string();
}

std::vector<std::uint8_t> Query::Blob(int column) const {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_stmt, column));
    return data ? std::vector<std::uint8_t>(data, data + Size(column)) : std::vector<std::uint8_t>();
}

}  // namespace registry
