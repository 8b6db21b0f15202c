/*
 * Runs SQL for the local services on one SQLite connection, either at once or as jobs handed to an
 * IoWorker. Both paths end in run() or rowsOf(), which bind the values through prepared() and step
 * the statement. Since db_ is shared with the worker, execute() and query() drain it before
 * touching the connection, which also lets them see the effect of statements posted earlier.
 * Without a database every statement fails and every query is empty, so callers need no separate
 * check for a failed opening.
 */
#include "platform/services/internal/services_database.h"

#include "platform/io/internal/sqlite_database.h"
#include "platform/io/io_worker.h"

namespace quibo {

namespace {

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS leaderboard_scores(
  leaderboard TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL, reported_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS notification_channels(
  id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL, description TEXT NOT NULL, importance INTEGER NOT NULL,
  show_badge INTEGER NOT NULL, vibrate INTEGER NOT NULL, lights INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS reminders(
  id INTEGER PRIMARY KEY, title TEXT NOT NULL, text TEXT NOT NULL, fire_time INTEGER NOT NULL,
  channel TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS games_account(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS games_queue(
  run_id TEXT PRIMARY KEY NOT NULL, ticketed INTEGER NOT NULL, replay TEXT NOT NULL, queued_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS games_results(
  run_id TEXT PRIMARY KEY NOT NULL, status TEXT NOT NULL, score INTEGER NOT NULL, reason TEXT NOT NULL,
  decided_at INTEGER NOT NULL);
)";

bool setUp(SqliteDatabase& db) {
  if (!db.execute(kSchema)) return false;
  db.setBusyTimeout(200);
  return true;
}

/// `sql` prepared with `values` bound to its parameters in order; an empty statement when either fails.
SqliteStatement prepared(SqliteDatabase& db, const std::string& sql, const ServicesDatabase::Row& values) {
  SqliteStatement statement = db.prepare(sql);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // SQLite numbers parameters from 1, so values[0] is bound to index 1, the first `?`.
    const int index = static_cast<int>(i + 1);
    // The visit picks the bind() overload for the type the value holds, integer or text.
    const bool bound = std::visit([&](const auto& value) { return statement.bind(index, value); }, values[i]);
    if (!bound) return {};
  }
  return statement;
}

}  // namespace

ServicesDatabase::ServicesDatabase() = default;
ServicesDatabase::~ServicesDatabase() {
  if (worker_) worker_->drain();  // queued statements use db_
}

std::shared_ptr<ServicesDatabase> ServicesDatabase::open(const std::filesystem::path& directory) {
  OpenedDatabase opened = openMovingAside(directory / "services.db", kSchema, setUp);
  // Falling back to memory leaves persistent_ false, which is how a caller can tell that the
  // records will not outlive this run.
  if (!opened.database) return inMemory();
  std::shared_ptr<ServicesDatabase> database(new ServicesDatabase());
  database->db_ = std::move(opened.database);
  database->persistent_ = true;
  return database;
}

std::shared_ptr<ServicesDatabase> ServicesDatabase::inMemory() {
  std::shared_ptr<ServicesDatabase> database(new ServicesDatabase());
  database->db_ = SqliteDatabase::open(":memory:");
  // A database whose tables could not be created is dropped, so that run() and rowsOf() take their
  // path for a null db_ instead of failing on each missing table.
  if (database->db_ && !setUp(*database->db_)) database->db_.reset();
  return database;
}

bool ServicesDatabase::execute(const std::string& sql, const Row& values) {
  if (worker_) worker_->drain();
  return run(sql, values);
}

std::vector<ServicesDatabase::Row> ServicesDatabase::query(const std::string& sql, const Row& values) {
  if (worker_) worker_->drain();
  return rowsOf(sql, values);
}

void ServicesDatabase::executeLater(std::string sql, Row values, std::function<void(bool)> done) {
  if (!worker_) {
    const bool ran = run(sql, values);
    if (done) done(ran);
    return;
  }
  // The job outlives this call, so it owns the SQL and the values. It holds `this` as a plain
  // pointer, which is why the destructor drains the worker before db_ goes away.
  worker_->post([this, sql = std::move(sql), values = std::move(values)] { return run(sql, values); }, std::move(done));
}

void ServicesDatabase::queryLater(std::string sql, Row values, std::function<void(std::vector<Row>)> done) {
  if (!worker_) {
    done(rowsOf(sql, values));
    return;
  }
  // Shared by the two closures below: the job fills it on the worker, then the completion moves
  // the rows out to `done`. A failed query still calls `done`, with no rows.
  auto rows = std::make_shared<std::vector<Row>>();
  worker_->post(
      [this, rows, sql = std::move(sql), values = std::move(values)] {
        *rows = rowsOf(sql, values);
        return true;
      },
      [rows, done = std::move(done)](bool) { done(std::move(*rows)); });
}

bool ServicesDatabase::run(const std::string& sql, const Row& values) {
  if (!db_) return false;
  SqliteStatement statement = prepared(*db_, sql, values);
  const SqliteStatement::Step step = statement.step();
  // A statement that yields a row counts as success too. It is stepped once, so further rows are
  // neither read nor waited for.
  return step == SqliteStatement::Step::Done || step == SqliteStatement::Step::Row;
}

std::vector<ServicesDatabase::Row> ServicesDatabase::rowsOf(const std::string& sql, const Row& values) {
  std::vector<Row> rows;
  if (!db_) return rows;
  SqliteStatement statement = prepared(*db_, sql, values);
  SqliteStatement::Step step;
  while ((step = statement.step()) == SqliteStatement::Step::Row) {
    Row row;
    for (int c = 0; c < statement.columnCount(); ++c) {
      if (statement.type(c) == SqliteStatement::Type::Text) row.emplace_back(statement.text(c));
      else row.emplace_back(statement.integer(c));
    }
    rows.push_back(std::move(row));
  }
  // The loop also ends on an error. Rows read before it are thrown away, so a caller gets the
  // whole result or nothing, never a part that looks complete.
  if (step != SqliteStatement::Step::Done) rows.clear();
  return rows;
}

std::int64_t integerAt(const ServicesDatabase::Row& row, std::size_t column) {
  // A column past the end of the row reads as 0, like one holding text, so a short row needs no
  // check by the caller.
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
