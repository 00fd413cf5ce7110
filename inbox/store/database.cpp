/*
 * Wraps SQLite's C interface so that handles are freed by their owners and every checked failure
 * becomes a StoreError. Database opens a connection and prepares each Statement, which is bound,
 * stepped and then read column by column; Transaction brackets the writes that belong together.
 * CheckSqlite is the common gate for result codes.
 */
#include "inbox/store/database.h"

#include <sqlite3.h>

namespace zelvan::inbox {

// The message comes from the connection while there is one, since that is more exact than the
// code's general text. An extended code keeps its primary code in the low byte, which is what
// decides `diskFull`.
void CheckSqlite(sqlite3* db, int code, std::string_view doing) {
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) {
        return;
    }
    std::string what(doing);
    what += ": ";
    what += db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    // An I/O error while the disk is full is as much "no room" as SQLITE_FULL is.
    const int primary = code & 0xFF;
    throw StoreError(what, primary == SQLITE_FULL);
}

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    sqlite3_stmt* raw = nullptr;
    const int code =
        sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    // Owned before the check, so that a throw leaves nothing to finalize by hand.
    statement_.reset(raw);
    CheckSqlite(db, code, "preparing a statement");
}

void Statement::Finalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

// SQLITE_TRANSIENT has SQLite copy the text during the call, so a view of a temporary may be
// bound.
Statement& Statement::bind(int index, std::string_view text) {
    CheckSqlite(db_,
                sqlite3_bind_text(statement_.get(), index, text.data(),
                                  static_cast<int>(text.size()), SQLITE_TRANSIENT),
                "binding a text");
    return *this;
}

Statement& Statement::bind(int index, std::int64_t value) {
    CheckSqlite(db_, sqlite3_bind_int64(statement_.get(), index, value), "binding a number");
    return *this;
}

Statement& Statement::bind(int index, std::optional<std::int64_t> value) {
    if (value) {
        return bind(index, *value);
    }
    CheckSqlite(db_, sqlite3_bind_null(statement_.get(), index), "binding a null");
    return *this;
}

bool Statement::step() {
    const int code = sqlite3_step(statement_.get());
    CheckSqlite(db_, code, "running a statement");
    return code == SQLITE_ROW;
}

// Passes over any rows, then resets, which also clears the bindings: bind every parameter again
// before the next run.
void Statement::run() {
    while (step()) {
    }
    reset();
}

// sqlite3_reset repeats the error of the last step, which step() has already thrown, so its result
// is not checked. It keeps bindings, hence the second call.
void Statement::reset() {
    sqlite3_reset(statement_.get());
    sqlite3_clear_bindings(statement_.get());
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(statement_.get(), column) == SQLITE_NULL;
}

// A NULL reads as 0 here; optionalInteger tells the two apart.
std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(statement_.get(), column);
}

std::optional<std::int64_t> Statement::optionalInteger(int column) const {
    if (isNull(column)) {
        return std::nullopt;
    }
    return integer(column);
}

// The size is asked for after the text, so that it counts the bytes of the UTF-8 form. A NULL
// gives an empty string.
std::string Statement::text(int column) const {
    const auto* chars = sqlite3_column_text(statement_.get(), column);
    const int size = sqlite3_column_bytes(statement_.get(), column);
    if (chars == nullptr) {
        return {};
    }
    return {reinterpret_cast<const char*>(chars), static_cast<std::size_t>(size)};
}

void Database::Closer::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

// With SQLITE_OPEN_NOMUTEX SQLite does no locking on the connection, so its users must see that
// one thread at a time works with it.
Database Database::open(const std::string& path) {
    sqlite3* raw = nullptr;
    const int code =
        sqlite3_open_v2(path.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A failed open can still hand back a connection, which has to be closed.
    Database db(raw);
    CheckSqlite(raw, code, "opening the database " + path);
    // The log is flushed at every commit, so that a commit that returned survives a power cut;
    // the busy wait covers `check` reading while the server writes.
    db.exec(
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;"
        "PRAGMA busy_timeout=10000;");
    return db;
}

std::int64_t Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_.get());
}

int Database::changes() const {
    return sqlite3_changes(db_.get());
}

// sqlite3_exec needs a terminated string, hence the copy. An error names the first word only:
// "running BEGIN".
void Database::exec(std::string_view sql) {
    const std::string text(sql);
    CheckSqlite(db_.get(), sqlite3_exec(db_.get(), text.c_str(), nullptr, nullptr, nullptr),
                "running " + text.substr(0, text.find(' ')));
}

Transaction::Transaction(Database& db) : db_(db) {
    db_.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (!done_) {
        try {
            db_.exec("ROLLBACK");
        } catch (const StoreError&) {
            // A failed commit may already have rolled back; nothing is left to undo.
        }
    }
}

// Marked done only once COMMIT has succeeded; after a throw the destructor still tries to roll
// back.
void Transaction::commit() {
    db_.exec("COMMIT");
    done_ = true;
}

}  // namespace zelvan::inbox
