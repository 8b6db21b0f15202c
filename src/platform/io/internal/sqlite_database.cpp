#include "platform/io/internal/sqlite_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <system_error>
#include <vector>

namespace quibo {

void SqliteStatement::Finalize::operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }

bool SqliteStatement::bind(int index, std::int64_t value) {
  return statement_ && sqlite3_bind_int64(statement_.get(), index, value) == SQLITE_OK;
}

bool SqliteStatement::bind(int index, std::string_view text) {
  return statement_ &&
         sqlite3_bind_text(statement_.get(), index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

SqliteStatement::Step SqliteStatement::step() {
  if (!statement_) return Step::Failed;
  switch (sqlite3_step(statement_.get())) {
    case SQLITE_ROW: return Step::Row;
    case SQLITE_DONE: return Step::Done;
    default: return Step::Failed;
  }
}

void SqliteStatement::reset() {
  if (statement_) sqlite3_reset(statement_.get());
}

int SqliteStatement::columnCount() const { return statement_ ? sqlite3_column_count(statement_.get()) : 0; }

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

double SqliteStatement::real(int column) const {
  return statement_ ? sqlite3_column_double(statement_.get(), column) : 0.0;
}

std::string SqliteStatement::text(int column) const {
  if (!statement_) return {};
  // The text first, then its length: asking for the length first could measure another conversion.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
  if (!text) return {};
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
  return sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqliteStatement SqliteDatabase::prepare(std::string_view sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return {};
  }
  return SqliteStatement(statement);
}

void SqliteDatabase::setBusyTimeout(int milliseconds) { sqlite3_busy_timeout(db_.get(), milliseconds); }

SqliteDatabase::Error SqliteDatabase::lastError() const {
  switch (sqlite3_errcode(db_.get()) & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE: return Error::None;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Error::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return Error::Corrupt;
    default: return Error::Other;
  }
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : db_(db), open_(db.execute("BEGIN IMMEDIATE")) {}

SqliteTransaction::~SqliteTransaction() {
  if (open_) db_.execute("ROLLBACK");
}

bool SqliteTransaction::commit() {
  if (!open_ || !db_.execute("COMMIT")) return false;
  open_ = false;
  return true;
}

namespace {

/// The first free `<file><mark>N`.
std::filesystem::path asideName(const std::filesystem::path& file, const std::string& mark) {
  for (int n = 1;; ++n) {
    std::filesystem::path candidate = file;
    candidate += mark + std::to_string(n);
    std::error_code ec;
    if (!std::filesystem::exists(candidate, ec)) return candidate;
  }
}

/// Moves `file` and its side files to `aside`; false when the file itself could not be moved.
bool moveAside(const std::filesystem::path& file, const std::filesystem::path& aside) {
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  if (ec) return false;
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    std::filesystem::path side = file;
    side += suffix;
    std::filesystem::path sideAside = aside;
    sideAside += suffix;
    if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, sideAside, ec);
  }
  return true;
}

void removeWithSideFiles(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::remove(file, ec);
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    std::filesystem::path side = file;
    side += suffix;
    std::filesystem::remove(side, ec);
  }
}

/// One column as PRAGMA table_info tells it.
struct Column {
  std::string name, type, fallback;
  std::int64_t notNull = 0, key = 0;
  bool operator==(const Column&) const = default;
};

/// The columns of table `name` in `db`, in order; nothing when they cannot be read.
std::optional<std::vector<Column>> columnsOf(SqliteDatabase& db, const std::string& schemaName, const std::string& name) {
  SqliteStatement info = db.prepare("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1, ?2)");
  if (!info.bind(1, name) || !info.bind(2, schemaName)) return std::nullopt;
  std::vector<Column> columns;
  SqliteStatement::Step step;
  while ((step = info.step()) == SqliteStatement::Step::Row)
    columns.push_back({info.text(0), info.text(1), info.text(3), info.integer(2), info.integer(4)});
  if (step != SqliteStatement::Step::Done) return std::nullopt;
  return columns;
}

/// The tables `schema` creates and their columns, from a database in memory.
std::vector<std::pair<std::string, std::vector<Column>>> tablesOf(const std::string& schema) {
  std::vector<std::pair<std::string, std::vector<Column>>> tables;
  const auto memory = SqliteDatabase::open(":memory:");
  if (!memory || !memory->execute(schema)) return tables;
  SqliteStatement names = memory->prepare("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
  while (names.step() == SqliteStatement::Step::Row) {
    const std::string name = names.text(0);
    tables.emplace_back(name, columnsOf(*memory, "main", name).value_or(std::vector<Column>{}));
  }
  return tables;
}

/// Whether a table of `found` columns takes every write made for `ours` as ours would: each of our
/// columns is there (a key column as the same key, so that a replace still replaces), and every other
/// column may be left out (NULL allowed, or a default). Looser types or constraints are no difference.
bool takesOurWrites(const std::vector<Column>& found, const std::vector<Column>& ours) {
  for (const Column& column : ours) {
    const auto it = std::find_if(found.begin(), found.end(), [&](const Column& c) { return c.name == column.name; });
    if (it == found.end() || (column.key > 0 && it->key != column.key)) return false;
  }
  for (const Column& column : found) {
    const bool isOurs = std::any_of(ours.begin(), ours.end(), [&](const Column& c) { return c.name == column.name; });
    if (!isOurs && column.notNull && column.fallback.empty()) return false;
  }
  return true;
}

SchemaCheck fromError(SqliteDatabase& db) {
  switch (db.lastError()) {
    case SqliteDatabase::Error::Busy: return SchemaCheck::Busy;
    case SqliteDatabase::Error::Corrupt: return SchemaCheck::Corrupt;
    default: return SchemaCheck::Foreign;
  }
}

/// Copies into a fresh file with `schema`, in one transaction, the rows of `file`'s tables that read
/// as the schema's columns, then puts it in `file`'s place and keeps `file` beside as
/// `<file>.foreign-N`. Where the old file went, or empty when it could not be done (nothing changed).
std::filesystem::path migrate(const std::filesystem::path& file, const std::string& schema) {
  std::filesystem::path fresh = file;
  fresh += ".migrating";
  removeWithSideFiles(fresh);  // what a migration cut short left
  {
    const auto db = SqliteDatabase::open(fresh.string());
    if (!db || !db->execute("PRAGMA synchronous=FULL") || !db->execute(schema)) return {};
    db->setBusyTimeout(kStoreBusyWaitMilliseconds);
    SqliteStatement attach = db->prepare("ATTACH DATABASE ?1 AS old");
    if (!attach.bind(1, file.string()) || attach.step() != SqliteStatement::Step::Done) return {};
    SqliteTransaction transaction(*db);
    if (!transaction.began()) return {};
    for (const auto& [table, columns] : tablesOf(schema)) {
      std::string names, present;
      for (const Column& column : columns) {
        names += (names.empty() ? "\"" : ", \"") + column.name + "\"";
        if (column.notNull) present += (present.empty() ? " WHERE \"" : " AND \"") + column.name + "\" IS NOT NULL";
      }
      // A table whose columns do not read as ours carries nothing over; the others still do.
      db->execute("INSERT OR REPLACE INTO main.\"" + table + "\"(" + names + ") SELECT " + names + " FROM old.\"" +
                  table + "\"" + present);
    }
    if (!transaction.commit()) return {};
    if (!db->execute("DETACH DATABASE old")) return {};
  }
  const std::filesystem::path aside = asideName(file, ".foreign-");
  if (!moveAside(file, aside)) return {};
  std::error_code ec;
  std::filesystem::rename(fresh, file, ec);
  if (ec) {
    moveAside(aside, file);
    return {};
  }
  return aside;
}

}  // namespace

SchemaCheck checkSchema(SqliteDatabase& db, const std::string& schema) {
  SqliteStatement triggers = db.prepare("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'");
  if (triggers.step() != SqliteStatement::Step::Row) return fromError(db);
  if (triggers.integer(0) != 0) return SchemaCheck::Foreign;
  for (const auto& [table, columns] : tablesOf(schema)) {
    SqliteStatement kind = db.prepare("SELECT type FROM sqlite_master WHERE name = ?1");
    if (!kind.bind(1, table)) return SchemaCheck::Foreign;
    const SqliteStatement::Step step = kind.step();
    if (step == SqliteStatement::Step::Done) continue;  // missing: the schema makes it
    if (step != SqliteStatement::Step::Row) return fromError(db);
    if (kind.text(0) != "table") return SchemaCheck::Foreign;
    const auto found = columnsOf(db, "main", table);
    if (!found) return fromError(db);
    if (!takesOurWrites(*found, columns)) return SchemaCheck::Foreign;
  }
  return SchemaCheck::Ours;
}

OpenedDatabase openMovingAside(const std::filesystem::path& file, const std::string& schema,
                               const std::function<bool(SqliteDatabase&)>& setUp) {
  OpenedDatabase opened;
  for (int attempt = 0; attempt < 2; ++attempt) {
    opened.database = SqliteDatabase::open(file.string());
    if (!opened.database) break;  // not even opened (a folder, no access): left alone
    SchemaCheck check = SchemaCheck::Corrupt;
    {
      opened.database->setBusyTimeout(kStoreBusyWaitMilliseconds);
      check = checkSchema(*opened.database, schema);
      if (check == SchemaCheck::Foreign) {
        opened.database.reset();
        const std::filesystem::path kept = migrate(file, schema);
        if (!kept.empty()) opened.movedAside = kept;
        opened.database = SqliteDatabase::open(file.string());
        if (opened.database) opened.database->setBusyTimeout(kStoreBusyWaitMilliseconds);
        check = SchemaCheck::Ours;  // migrated, or left to be read as it is
      }
      if (check == SchemaCheck::Ours && opened.database) {
        if (setUp(*opened.database)) return opened;
        check = fromError(*opened.database);
      }
    }
    opened.database.reset();
    std::error_code ec;
    if (attempt > 0 || !std::filesystem::exists(file, ec)) break;
    if (check == SchemaCheck::Busy) {
      opened.busy = true;  // another process's: never moved aside
      break;
    }
    if (check != SchemaCheck::Corrupt) break;
    const std::filesystem::path aside = asideName(file, ".unreadable-");
    if (!moveAside(file, aside)) break;
    opened.movedAside = aside;
  }
  return opened;
}

}  // namespace quibo
