/*
 * Prepares one SQL statement, steps it once and returns the result code, with the first row's
 * first column as text if there is one.
 */
#include "SqliteHandles.h"

namespace registry {

FirstColumn RunOnce(sqlite3* db, const char* sql) {
    sqlite3_stmt* prepared = nullptr;
    FirstColumn result;
    result.rc = sqlite3_prepare_v2(db, sql, -1, &prepared, nullptr);
    Statement stmt(prepared);
    if (result.rc != SQLITE_OK) {
        return result;
    }
    result.rc = sqlite3_step(stmt.get());
    if (result.rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
        // A NULL column comes back as a null pointer and reads as empty text.
        result.text = text ? reinterpret_cast<const char*>(text) : "";
    }
    return result;
}

}  // namespace registry
