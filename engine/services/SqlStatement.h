// SqlStatement: one prepared SQLite statement, finalised on every path out.
// The store and anything else that shares the store's database file (the
// treat gallery's index) prepare their statements through it.
#pragma once

#include <sqlite3.h>

namespace zv {

class SqlStatement {
  public:
    SqlStatement(sqlite3* db, const char* sql) {
        if (db && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~SqlStatement() { sqlite3_finalize(stmt_); }
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;
    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace zv
