/*
 * Wraps SQLite's C interface in owning objects and turns its result codes into booleans, Step
 * values or empty results. A SqliteDatabase prepares statements; the caller binds values, steps,
 * reads columns of the current row, and resets a statement to run it again. A SqliteTransaction
 * brackets writes on one connection. openMovingAside() ties opening, a caller's set-up and the
 * replacement of an unusable file together.
 */
#include "platform/io/sqlite_database.h"

#include <sqlite3.h>

#include <system_error>

namespace quibo {

void SqliteStatement::Finalize::operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }

bool SqliteStatement::bind(int index, std::int64_t value) {
  return statement_ && sqlite3_bind_int64(statement_.get(), index, value) == SQLITE_OK;
}

bool SqliteStatement::bind(int index, std::string_view text) {
  // The length is passed because a string_view need not end in a zero byte.
  return statement_ &&
         sqlite3_bind_text(statement_.get(), index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

SqliteStatement::Step SqliteStatement::step() {
  if (!statement_) return Step::Failed;
  switch (sqlite3_step(statement_.get())) {
    case SQLITE_ROW: return Step::Row;
    case SQLITE_DONE: return Step::Done;
    // A busy database and a broken constraint both end here, so callers cannot tell them apart.
    default: return Step::Failed;
  }
}

void SqliteStatement::reset() {
  // The result is ignored: sqlite3_reset repeats the error of the last step, which step() has
  // already reported.
  if (statement_) sqlite3_reset(statement_.get());
}

int SqliteStatement::columnCount() const { return statement_ ? sqlite3_column_count(statement_.get()) : 0; }

// Ask before text() converts the column; SQLite leaves the type undefined after a conversion.
SqliteStatement::Type SqliteStatement::type(int column) const {
  switch (statement_ ? sqlite3_column_type(statement_.get(), column) : SQLITE_NULL) {
    case SQLITE_INTEGER: return Type::Integer;
    case SQLITE_FLOAT: return Type::Real;
    case SQLITE_TEXT: return Type::Text;
    case SQLITE_BLOB: return Type::Blob;
    default: return Type::Null;
  }
}

std::int64_t SqliteStatement::integer(int column) const {
  return statement_ ? static_cast<std::int64_t>(sqlite3_column_int64(statement_.get(), column)) : 0;
}

std::string SqliteStatement::text(int column) const {
  if (!statement_) return {};
  // The text first, then its length: asking for the length first could measure another conversion.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
  if (!text) return {};
  // The explicit length keeps zero bytes inside the text.
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_.get(), column)));
}

// close_v2: a statement still alive keeps the connection until it is finalized, instead of leaking it.
void SqliteDatabase::Close::operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const std::string& name) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);  // a failed open may still hand out a connection
    return nullptr;
  }
  return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(db));
}

bool SqliteDatabase::execute(const std::string& sql) {
  // Stops at the first failing statement; outside a transaction, those before it stay in effect.
  return sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqliteStatement SqliteDatabase::prepare(std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  // Compiles only the first statement in `sql`; the null last argument drops the position of the
  // rest.
  if (sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return {};
  }
  return SqliteStatement(statement);
}

void SqliteDatabase::setBusyTimeout(int milliseconds) { sqlite3_busy_timeout(db_.get(), milliseconds); }

// IMMEDIATE takes the write lock here, so contention shows in began() and not halfway through the
// writes.
SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : db_(db), open_(db.execute("BEGIN IMMEDIATE")) {}

SqliteTransaction::~SqliteTransaction() {
  if (open_) db_.execute("ROLLBACK");
}

bool SqliteTransaction::commit() {
  // A failed COMMIT leaves open_ set, so the destructor still rolls back.
  if (!open_ || !db_.execute("COMMIT")) return false;
  open_ = false;
  return true;
}

namespace {

/// The first free `<file>.unreadable-N`.
std::filesystem::path asideName(const std::filesystem::path& file) {
  for (int n = 1;; ++n) {
    std::filesystem::path candidate = file;
    // For prefs.db this tries prefs.db.unreadable-1, then -2 if that exists.
    candidate += ".unreadable-" + std::to_string(n);
    std::error_code ec;
    if (!std::filesystem::exists(candidate, ec)) return candidate;
  }
}

/// Moves `file` and its side files to `aside`; false when the file itself could not be moved.
bool moveAside(const std::filesystem::path& file, const std::filesystem::path& aside) {
  std::error_code ec;
  // The main file goes first: if it cannot move, its side files stay beside it.
  std::filesystem::rename(file, aside, ec);
  if (ec) return false;
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    std::filesystem::path side = file;
    side += suffix;
    std::filesystem::path sideAside = aside;
    // SQLite finds a journal by its database's name, so the suffix must follow the new name. Left
    // behind, it could be applied to the fresh file.
    sideAside += suffix;
    if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, sideAside, ec);
  }
  return true;
}

}  // namespace

OpenedDatabase openMovingAside(const std::filesystem::path& file, const std::function<bool(SqliteDatabase&)>& setUp) {
  OpenedDatabase opened;
  for (int attempt = 0; attempt < 2; ++attempt) {
    opened.database = SqliteDatabase::open(file.string());
    // SQLite reads a file lazily, so one that is not a database may open and fail only in setUp,
    // which can therefore run twice.
    if (opened.database && setUp(*opened.database)) return opened;
    // Closes the connection before the rename, which Windows can refuse while the file is open.
    opened.database.reset();
    std::error_code ec;
    if (attempt > 0 || !std::filesystem::exists(file, ec)) break;
    const std::filesystem::path aside = asideName(file);
    if (!moveAside(file, aside)) break;
    opened.movedAside = aside;
  }
  return opened;
}

}  // namespace quibo
