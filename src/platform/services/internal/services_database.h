#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace quibo {

class IoWorker;
class SqliteDatabase;

/// The local services' records: the file `services.db` in the data directory, one SQLite database
/// with these tables (readable with the `sqlite3` command):
///   leaderboard_scores(leaderboard TEXT, player TEXT, score INTEGER, reported_at INTEGER)
///   notification_channels(id TEXT PRIMARY KEY, name TEXT, description TEXT, importance INTEGER,
///                         show_badge INTEGER, vibrate INTEGER, lights INTEGER)
///   reminders(id INTEGER PRIMARY KEY, title TEXT, text TEXT, fire_time INTEGER, channel TEXT)
///   games_account(key TEXT PRIMARY KEY, value TEXT): the online games service's player, by server
///   games_queue(run_id TEXT PRIMARY KEY, ticketed INTEGER, replay TEXT, queued_at INTEGER): finished
///     runs' replays the server has not decided on yet
///   games_results(run_id TEXT PRIMARY KEY, status TEXT, score INTEGER, reason TEXT, decided_at INTEGER):
///     the server's final word on each replay sent ("accepted" or "rejected")
/// Times are whole seconds since 1970-01-01 UTC. Used on the main thread only; once writeOn() gives it
/// a worker, the statements of executeLater() and queryLater() run there, in the order posted, and
/// execute() and query() first wait for those posted before them.
class ServicesDatabase {
 public:
  using Value = std::variant<std::int64_t, std::string>;
  using Row = std::vector<Value>;

  /// Opens (or creates) `services.db` in `directory`. A file that is not a readable database is
  /// moved aside to `services.db.unreadable-N` (kept) and a new one started; when even that fails,
  /// the records live in memory for this run. Never throws.
  static std::shared_ptr<ServicesDatabase> open(const std::filesystem::path& directory);
  /// Records that live in memory only.
  static std::shared_ptr<ServicesDatabase> inMemory();
  ~ServicesDatabase();
  ServicesDatabase(const ServicesDatabase&) = delete;
  ServicesDatabase& operator=(const ServicesDatabase&) = delete;

  /// Runs one statement with `?` parameters bound to `values`. False when it fails.
  bool execute(const std::string& sql, const Row& values = {});
  /// Runs a query; each result row holds its columns as integers or texts (NULL reads as 0).
  /// Empty when the query fails.
  std::vector<Row> query(const std::string& sql, const Row& values = {});

  /// execute() on the worker (at once without one); `done`, when given, gets whether it succeeded,
  /// on the frame thread.
  void executeLater(std::string sql, Row values, std::function<void(bool)> done = {});
  /// query() on the worker (at once without one); `done` gets the rows on the frame thread.
  void queryLater(std::string sql, Row values, std::function<void(std::vector<Row>)> done);
  /// From now on the later statements run on `worker`, which must outlive the database.
  void writeOn(IoWorker& worker) { worker_ = &worker; }

  bool isPersistent() const { return persistent_; }

 private:
  ServicesDatabase();
  bool run(const std::string& sql, const Row& values);
  std::vector<Row> rowsOf(const std::string& sql, const Row& values);

  std::unique_ptr<SqliteDatabase> db_;
  bool persistent_ = false;
  IoWorker* worker_ = nullptr;
};

/// Reads a column of a row as an integer (0 for a text) or a text (empty for an integer).
std::int64_t integerAt(const ServicesDatabase::Row& row, std::size_t column);
std::string textAt(const ServicesDatabase::Row& row, std::size_t column);

}  // namespace quibo
