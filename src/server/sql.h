#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace quibo::server {

/// A value bound to a statement's numbered parameter ($1, $2, ...). Values from outside always travel
/// as parameters, never inside the statement's text.
using SqlParam = std::variant<std::nullptr_t, std::int64_t, std::string>;

/// One result row, its columns as text (integers in decimal); a NULL column is empty.
class SqlRow {
 public:
  explicit SqlRow(std::vector<std::optional<std::string>> columns) : columns_(std::move(columns)) {}
  bool isNull(std::size_t i) const { return !columns_.at(i); }
  const std::string& text(std::size_t i) const;
  std::int64_t integer(std::size_t i) const;

 private:
  std::vector<std::optional<std::string>> columns_;
};

/// The store cannot be reached or failed in a way that is not the request's fault.
class StoreUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class SqlDialect { Sqlite, Postgres };

/// One connection to the database. Each statement text is prepared once per connection and kept.
class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  virtual SqlDialect dialect() const = 0;
  /// Runs one statement with its parameters; the rows it returns.
  virtual std::vector<SqlRow> query(std::string_view sql, const std::vector<SqlParam>& params = {}) = 0;
  /// Runs statements with no parameters (schema, pragmas), unprepared.
  virtual void script(std::string_view sql) = 0;
  /// Starts a transaction that writes (SQLite takes its write lock at once, so two writers never
  /// deadlock upgrading their locks).
  virtual void begin() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
  /// False once the connection is broken; the pool drops it.
  virtual bool healthy() const = 0;
};

/// Opens a new connection to the store; throws StoreUnavailable when it cannot.
using SqlConnector = std::function<std::unique_ptr<SqlConnection>()>;

/// Connections shared by the threads: each operation borrows one and gives it back.
class SqlPool {
 public:
  SqlPool(SqlConnector connector, SqlDialect dialect) : connector_(std::move(connector)), dialect_(dialect) {}
  SqlDialect dialect() const { return dialect_; }

  /// Runs `work` on a connection of the pool (a new one when none is free).
  template <typename Work>
  auto with(Work&& work) {
    auto connection = borrow();
    struct Return {
      SqlPool& pool;
      std::unique_ptr<SqlConnection>& connection;
      ~Return() { pool.giveBack(std::move(connection)); }
    } giveBackLater{*this, connection};
    return work(*connection);
  }

  /// Runs `work`, one statement that writes, on its own (autocommit). Every write goes through here
  /// or transaction(): SQLite has one writer at a time, and this process's writers queue for it here,
  /// in order, rather than in SQLite's busy handler, which retries after sleeps.
  template <typename Work>
  auto write(Work&& work) {
    std::unique_lock<std::mutex> writer(writerMutex_, std::defer_lock);
    if (dialect_ == SqlDialect::Sqlite) writer.lock();
    return with(std::forward<Work>(work));
  }

  /// Runs `work` inside a transaction: committed when it returns, rolled back when it throws.
  template <typename Work>
  auto transaction(Work&& work) {
    std::unique_lock<std::mutex> writer(writerMutex_, std::defer_lock);
    if (dialect_ == SqlDialect::Sqlite) writer.lock();
    return with([&](SqlConnection& c) {
      c.begin();
      try {
        if constexpr (std::is_void_v<decltype(work(c))>) {
          work(c);
          c.commit();
        } else {
          auto result = work(c);
          c.commit();
          return result;
        }
      } catch (...) {
        if (c.healthy()) {
          try {
            c.rollback();
          } catch (...) {
          }
        }
        throw;
      }
    });
  }

 private:
  std::unique_ptr<SqlConnection> borrow();
  void giveBack(std::unique_ptr<SqlConnection> connection);

  SqlConnector connector_;
  SqlDialect dialect_;
  std::mutex mutex_;
  std::mutex writerMutex_;
  std::vector<std::unique_ptr<SqlConnection>> idle_;
};

/// When an SQLite commit waits for the disk: Full, on every commit (nothing acknowledged is lost even
/// to a power cut); Normal, at checkpoints (a killed process loses nothing, a power cut may lose the
/// last commits).
enum class SqliteSync { Full, Normal };

/// A connector for an SQLite database file (created when missing), in WAL mode.
SqlConnector sqliteConnector(std::string file, SqliteSync sync = SqliteSync::Full);
/// A connector for a PostgreSQL connection string (postgresql://...).
SqlConnector postgresConnector(std::string conninfo);

}  // namespace quibo::server
