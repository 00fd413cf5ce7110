#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace zelvan::inbox {

// A failure of the store, with what the store was doing. `diskFull` tells the caller to answer
// that the server has no room (507) rather than that it failed.
class StoreError : public std::runtime_error {
  public:
    StoreError(const std::string& what, bool diskFull)
        : std::runtime_error(what), diskFull_(diskFull) {}
    bool diskFull() const { return diskFull_; }

  private:
    bool diskFull_;
};

// One prepared statement; its parameters count from 1, its columns from 0.
class Statement {
  public:
    Statement(sqlite3* db, std::string_view sql);

    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, std::optional<std::int64_t> value);

    // True while a row is there to read; false once the statement is done.
    bool step();
    // Steps a statement that returns no row.
    void run();
    void reset();

    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    std::optional<std::int64_t> optionalInteger(int column) const;
    std::string text(int column) const;

  private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    sqlite3* db_;
    std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
};

// One connection to the database file. Every write goes through a transaction that is durable
// when it commits: the log is flushed to the disk before the commit returns.
class Database {
  public:
    static Database open(const std::string& path);

    void exec(std::string_view sql);
    Statement prepare(std::string_view sql) { return {db_.get(), sql}; }
    // The row number of the last row that this connection inserted.
    std::int64_t lastInsertId() const;
    // How many rows the last statement of this connection changed.
    int changes() const;

  private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    explicit Database(sqlite3* db) : db_(db) {}
    std::unique_ptr<sqlite3, Closer> db_;
};

// BEGIN IMMEDIATE on construction, so that the write lock is taken before anything is read;
// ROLLBACK unless commit() was reached.
class Transaction {
  public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

  private:
    Database& db_;
    bool done_ = false;
};

// Throws StoreError for a result code that is not `SQLITE_OK`, `SQLITE_ROW` or `SQLITE_DONE`.
void CheckSqlite(sqlite3* db, int code, std::string_view doing);

}  // namespace zelvan::inbox
