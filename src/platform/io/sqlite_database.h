#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace quibo {

/// One prepared statement of a SqliteDatabase, finalized when it goes. An empty statement (one that
/// failed to prepare) binds nothing and steps to Failed, so a caller checks once, at the end. A
/// statement must not outlive its database.
class SqliteStatement {
 public:
  enum class Step { Row, Done, Failed };
  /// The storage class of a column of the current row.
  enum class Type { Integer, Real, Text, Blob, Null };

  SqliteStatement() = default;
  bool isPrepared() const { return statement_ != nullptr; }

  /// Binds parameter `index` (from 1) to an INTEGER or a TEXT (copied). False when it fails.
  bool bind(int index, std::int64_t value);
  bool bind(int index, std::string_view text);
  Step step();
  /// Back to before the first step; bindings are kept.
  void reset();

  int columnCount() const;
  Type type(int column) const;
  std::int64_t integer(int column) const;
  /// The column as text, every byte of it (a NULL reads as "").
  std::string text(int column) const;

 private:
  friend class SqliteDatabase;
  struct Finalize {
    void operator()(sqlite3_stmt* statement) const noexcept;
  };
  explicit SqliteStatement(sqlite3_stmt* statement) : statement_(statement) {}
  std::unique_ptr<sqlite3_stmt, Finalize> statement_;
};

/// An open SQLite connection, closed when it goes.
class SqliteDatabase {
 public:
  /// Opens (or creates) `name` for reading and writing: a file, or ":memory:". nullptr when it
  /// cannot be opened.
  static std::unique_ptr<SqliteDatabase> open(const std::string& name);
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  /// Runs `sql`, which may hold several statements and no parameters. False when one fails.
  bool execute(const std::string& sql);
  /// An empty statement when `sql` does not prepare.
  SqliteStatement prepare(std::string_view sql);
  /// How long a statement waits for another connection's lock before it fails.
  void setBusyTimeout(int milliseconds);

 private:
  struct Close {
    void operator()(sqlite3* db) const noexcept;
  };
  explicit SqliteDatabase(sqlite3* db) : db_(db) {}
  std::unique_ptr<sqlite3, Close> db_;
};

/// A write transaction (BEGIN IMMEDIATE) that is rolled back when it goes without commit().
class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteDatabase& db);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;

  /// Whether the transaction could be begun (another connection may hold the write lock).
  bool began() const { return open_; }
  /// False when it could not be committed; it is then rolled back when it goes.
  bool commit();

 private:
  SqliteDatabase& db_;
  bool open_ = false;
};

/// A database file opened by openMovingAside(): `database` is nullptr when even a fresh file could not
/// be used; `movedAside` is where an unusable file went, or empty.
struct OpenedDatabase {
  std::unique_ptr<SqliteDatabase> database;
  std::filesystem::path movedAside;
};

/// Opens `file` and runs `setUp` on it (schema, pragmas, first reads; false: the file is not usable).
/// An existing file that fails to open or to set up is moved aside to `<file>.unreadable-N` (the first
/// free N; its journal and WAL files go with it), kept for whoever wants to look, and a fresh file is
/// tried once.
OpenedDatabase openMovingAside(const std::filesystem::path& file, const std::function<bool(SqliteDatabase&)>& setUp);

}  // namespace quibo
