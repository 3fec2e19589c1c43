#pragma once

#include <QString>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

// The engine alone: the sqlite3 C API on the same file, prepared statements kept, the same
// durability as the programs (rollback journal, synchronous FULL, busy timeout).
class SqliteFloor {
public:
    explicit SqliteFloor(const QString& path) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_busy_timeout(db_, 10000);
        Exec("PRAGMA foreign_keys = ON");
        Exec("PRAGMA synchronous = FULL");
    }
    ~SqliteFloor() {
        for (sqlite3_stmt* statement : statements_)
            sqlite3_finalize(statement);
        sqlite3_close(db_);
    }
    SqliteFloor(const SqliteFloor&) = delete;
    SqliteFloor& operator=(const SqliteFloor&) = delete;

    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string text = error ? error : "sqlite3_exec";
            sqlite3_free(error);
            throw std::runtime_error(text);
        }
    }

    // Prepared once; the floor keeps it for the whole run.
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        statements_.push_back(statement);
        return statement;
    }

    // Steps to the end, handing every row to `row`; resets for the next use.
    template <typename Row> void Run(sqlite3_stmt* statement, Row&& row) {
        int result;
        while ((result = sqlite3_step(statement)) == SQLITE_ROW)
            row(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (result != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db_));
    }
    void Run(sqlite3_stmt* statement) {
        Run(statement, [](sqlite3_stmt*) {});
    }

    sqlite3* Handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
};
