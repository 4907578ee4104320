#pragma once
// Owning holders of SQLite's connections and statements, and one statement run once: the
// registry's SQLite objects are closed by the holder that made them, whatever throws in between.
#include <sqlite3.h>

#include <memory>
#include <string>

namespace registry {

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};

using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// What a statement run once gave: SQLITE_ROW with its first row's first column as text, else the
// result of the step (or of preparing it) and no text.
struct FirstColumn {
    int rc = SQLITE_OK;
    std::string text;
};

FirstColumn RunOnce(sqlite3* db, const char* sql);

}  // namespace registry
