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
  double real(int column) const;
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

  /// What the last call that failed on this connection says of the file.
  enum class Error {
    None,
    Busy,     // another connection holds a lock (SQLITE_BUSY, SQLITE_LOCKED)
    Corrupt,  // the file is damaged or no database (SQLITE_CORRUPT, SQLITE_NOTADB)
    Other,
  };
  Error lastError() const;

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
/// be used; `movedAside` is where an unusable or foreign file went, or empty; `busy` tells that another
/// process held the file locked for longer than the wait, and it was left alone.
struct OpenedDatabase {
  std::unique_ptr<SqliteDatabase> database;
  std::filesystem::path movedAside;
  bool busy = false;
};

/// How long opening a store waits for another connection's lock.
inline constexpr int kStoreBusyWaitMilliseconds = 2000;

/// Whether `db` takes the writes made for `schema` (CREATE TABLE IF NOT EXISTS statements) as a file
/// of `schema` would: each of its tables a table with every column of ours (key columns as the same
/// key) and no other column that a write must fill (NOT NULL without a default), and no trigger,
/// which could change or drop what a write does. A table that is missing is no difference: the schema
/// creates it. Corrupt or Busy when the file cannot be read to tell.
enum class SchemaCheck { Ours, Foreign, Busy, Corrupt };
SchemaCheck checkSchema(SqliteDatabase& db, const std::string& schema);

/// Opens `file`, waiting at most kStoreBusyWaitMilliseconds for another process's lock, and runs
/// `setUp` on it (schema, pragmas, first reads; false: the file is not usable).
/// - A file locked for longer is left as it is (`busy`): nothing is opened, and the next start tries
///   again.
/// - A file whose tables are not those of `schema` (a later version's column, a trigger, a view) is
///   migrated: the rows of each table that read as `schema`'s columns are copied, in one transaction,
///   into a fresh file with `schema`, which takes the file's place; the old file is kept beside it as
///   `<file>.foreign-N`.
/// - Only a file that SQLite finds corrupt or not a database is moved aside to `<file>.unreadable-N`
///   (the first free N; its journal and WAL files go with it), kept for whoever wants to look, and a
///   fresh file is tried once. Any other failure leaves the file alone.
OpenedDatabase openMovingAside(const std::filesystem::path& file, const std::string& schema,
                               const std::function<bool(SqliteDatabase&)>& setUp);

}  // namespace quibo
