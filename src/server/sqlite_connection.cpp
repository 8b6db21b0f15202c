// SQLite behind SqlConnection: WAL mode, and a busy timeout so that writers of other processes wait
// for each other. With synchronous=FULL (the default) a committed, and so acknowledged, write
// survives a crash of the process or of the machine; with NORMAL it survives a crash of the process
// but the last commits may be lost when the machine loses power, for fewer waits on the disk.
#include <sqlite3.h>

#include <string>
#include <unordered_map>

#include "server/sql.h"

namespace quibo::server {
namespace {

class SqliteConnection final : public SqlConnection {
 public:
  SqliteConnection(const std::string& file, SqliteSync sync) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
      throw StoreUnavailable("cannot open the database: " + message);
    }
    sqlite3_busy_timeout(db_, 10000);
    script("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON;");
    script(sync == SqliteSync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
  }

  ~SqliteConnection() override {
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }

  SqlDialect dialect() const override { return SqlDialect::Sqlite; }
  bool healthy() const override { return db_ != nullptr; }

  std::vector<SqlRow> query(std::string_view sql, const std::vector<SqlParam>& params) override {
    sqlite3_stmt* statement = prepared(sql);
    struct Reset {
      sqlite3_stmt* s;
      ~Reset() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
      }
    } resetLater{statement};
    // The statements number their parameters $1, $2, ... as PostgreSQL does; to SQLite those are
    // names, so each is bound by its name.
    for (std::size_t i = 0; i < params.size(); ++i) {
      const std::string name = "$" + std::to_string(i + 1);
      const int index = sqlite3_bind_parameter_index(statement, name.c_str());
      if (index > 0) bind(statement, index, params[i]);
    }
    std::vector<SqlRow> rows;
    for (;;) {
      const int step = sqlite3_step(statement);
      if (step == SQLITE_DONE) return rows;
      if (step != SQLITE_ROW) fail("query failed");
      const int n = sqlite3_column_count(statement);
      std::vector<std::optional<std::string>> columns(static_cast<std::size_t>(n));
      for (int c = 0; c < n; ++c) {
        if (sqlite3_column_type(statement, c) == SQLITE_NULL) continue;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
        columns[static_cast<std::size_t>(c)] =
            std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, c)));
      }
      rows.emplace_back(std::move(columns));
    }
  }

  void script(std::string_view sql) override {
    char* error = nullptr;
    if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string message = error ? error : "unknown error";
      sqlite3_free(error);
      throw StoreUnavailable("statement failed: " + message);
    }
  }

  void begin() override { script("BEGIN IMMEDIATE"); }
  void commit() override { script("COMMIT"); }
  void rollback() override { script("ROLLBACK"); }

 private:
  sqlite3_stmt* prepared(std::string_view sql) {
    auto found = statements_.find(std::string(sql));
    if (found != statements_.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                           nullptr) != SQLITE_OK)
      fail("cannot prepare a statement");
    statements_.emplace(std::string(sql), statement);
    return statement;
  }

  void bind(sqlite3_stmt* statement, int i, const SqlParam& param) {
    int rc = SQLITE_OK;
    if (std::holds_alternative<std::nullptr_t>(param)) {
      rc = sqlite3_bind_null(statement, i);
    } else if (const auto* n = std::get_if<std::int64_t>(&param)) {
      rc = sqlite3_bind_int64(statement, i, *n);
    } else {
      const auto& s = std::get<std::string>(param);
      rc = sqlite3_bind_text(statement, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) fail("cannot bind a parameter");
  }

  [[noreturn]] void fail(const std::string& what) { throw StoreUnavailable(what + ": " + sqlite3_errmsg(db_)); }

  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace

SqlConnector sqliteConnector(std::string file, SqliteSync sync) {
  return [file = std::move(file), sync]() -> std::unique_ptr<SqlConnection> {
    return std::make_unique<SqliteConnection>(file, sync);
  };
}

}  // namespace quibo::server
