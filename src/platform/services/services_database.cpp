/*
 * Keeps the services' records in SQLite through one connection per object, falling back to a
 * database in memory when the file cannot be used. `open` sets an unusable file aside and tries
 * once more before it falls back. `execute` and `query` prepare a statement, bind the values by
 * position, step it and finalize it on each call, so no statement outlives the call that made it.
 * SQLite's failures come back as false or as an empty list, and `integerAt` and `textAt` read the
 * rows without assuming their width or types.
 */
#include "platform/services/services_database.h"

#include <sqlite3.h>

#include <system_error>

namespace quibo {

namespace fs = std::filesystem;

namespace {

// Run on each open, also on a file that already has the tables. IF NOT EXISTS leaves an existing
// table as it is, so a column added here does not reach files created before.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS leaderboard_scores(
  leaderboard TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL, reported_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS notification_channels(
  id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL, description TEXT NOT NULL, importance INTEGER NOT NULL,
  show_badge INTEGER NOT NULL, vibrate INTEGER NOT NULL, lights INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS reminders(
  id INTEGER PRIMARY KEY, title TEXT NOT NULL, text TEXT NOT NULL, fire_time INTEGER NOT NULL,
  channel TEXT NOT NULL);
)";

/// A prepared statement, finalized when it goes out of scope.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) {
    // A failed prepare leaves null behind, which makes `bind` return false, so callers stop before
    // they step.
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement_, nullptr) != SQLITE_OK)
      statement_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool bind(const ServicesDatabase::Row& values) {
    if (!statement_) return false;
    for (std::size_t i = 0; i < values.size(); ++i) {
      // SQLite numbers parameters from 1: values[0] goes to the first placeholder.
      const int index = static_cast<int>(i + 1);
      // SQLITE_TRANSIENT has SQLite copy the text, so the row need not outlive the bind.
      const int rc = std::holds_alternative<std::int64_t>(values[i])
                         ? sqlite3_bind_int64(statement_, index, std::get<std::int64_t>(values[i]))
                         : sqlite3_bind_text(statement_, index, std::get<std::string>(values[i]).c_str(),
                                             static_cast<int>(std::get<std::string>(values[i]).size()),
                                             SQLITE_TRANSIENT);
      if (rc != SQLITE_OK) return false;
    }
    return true;
  }
  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace

std::shared_ptr<ServicesDatabase> ServicesDatabase::open(const fs::path& directory) {
  std::shared_ptr<ServicesDatabase> database(new ServicesDatabase());
  const fs::path file = directory / "services.db";
  if (database->openFile(file.string())) {
    database->persistent_ = true;
    return database;
  }
  std::error_code ec;
  // With no file there, as when the directory is missing, there is nothing to move and the records
  // go to memory.
  if (fs::exists(file, ec)) {
    for (int n = 1; n < 1000; ++n) {
      // Takes the first free number, so files set aside earlier are kept: with -1 and -2 present,
      // this one becomes -3.
      const fs::path aside = directory / ("services.db.unreadable-" + std::to_string(n));
      if (fs::exists(aside, ec)) continue;
      fs::rename(file, aside, ec);
      break;
    }
    if (!ec && database->openFile(file.string())) {
      database->persistent_ = true;
      return database;
    }
  }
  return inMemory();
}

std::shared_ptr<ServicesDatabase> ServicesDatabase::inMemory() {
  std::shared_ptr<ServicesDatabase> database(new ServicesDatabase());
  database->openFile(":memory:");
  return database;
}

bool ServicesDatabase::openFile(const std::string& name) {
  if (db_) {
    sqlite3_close(db_);
    db_ = nullptr;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails, so it must be closed here too;
    // closing null does nothing.
    sqlite3_close(db);
    return false;
  }
  sqlite3_busy_timeout(db, 200);
  db_ = db;
  return true;
}

ServicesDatabase::~ServicesDatabase() { sqlite3_close(db_); }

bool ServicesDatabase::execute(const std::string& sql, const Row& values) {
  Statement statement(db_, sql);
  if (!statement.bind(values)) return false;
  const int rc = sqlite3_step(statement.get());
  return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

std::vector<ServicesDatabase::Row> ServicesDatabase::query(const std::string& sql, const Row& values) {
  std::vector<Row> rows;
  Statement statement(db_, sql);
  if (!statement.bind(values)) return rows;
  int rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    Row row;
    const int columns = sqlite3_column_count(statement.get());
    for (int c = 0; c < columns; ++c) {
      if (sqlite3_column_type(statement.get(), c) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), c));
        // The byte count keeps text with embedded zero bytes whole.
        row.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), c))));
      } else {
        // Whatever is not text is read as an integer; NULL becomes 0.
        row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(statement.get(), c)));
      }
    }
    rows.push_back(std::move(row));
  }
  // An error midway drops the rows already read, so an empty result means either no match or a
  // failure.
  if (rc != SQLITE_DONE) rows.clear();
  return rows;
}

std::int64_t integerAt(const ServicesDatabase::Row& row, std::size_t column) {
  if (column >= row.size()) return 0;
  const auto* value = std::get_if<std::int64_t>(&row[column]);
  return value ? *value : 0;
}

std::string textAt(const ServicesDatabase::Row& row, std::size_t column) {
  if (column >= row.size()) return {};
  const auto* value = std::get_if<std::string>(&row[column]);
  return value ? *value : std::string();
}

}  // namespace quibo
