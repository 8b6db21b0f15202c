#include "platform/io/preference_store.h"

#include <charconv>
#include <cstdlib>
#include <system_error>

#include "platform/io/internal/sqlite_database.h"
#include "platform/io/io_worker.h"

namespace quibo {

namespace {
constexpr const char* kFileName = "prefs.db";
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";

// A real that holds a whole number within 64 bits, as that integer.
std::optional<std::int64_t> wholeNumber(double value) {
  if (!(value >= -9.2e18 && value <= 9.2e18) || value != static_cast<double>(static_cast<std::int64_t>(value)))
    return std::nullopt;
  return static_cast<std::int64_t>(value);
}

// A text that is a whole number as a whole ("40", "-3", "40.0"), as that integer.
std::optional<std::int64_t> numberIn(const std::string& text) {
  std::int64_t integer = 0;
  const char* end = text.data() + text.size();
  if (auto [at, ec] = std::from_chars(text.data(), end, integer); ec == std::errc{} && at == end) return integer;
  // A real in the text: strtod, as not every standard library parses floating point with from_chars.
  if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) return std::nullopt;
  char* parsed = nullptr;
  const double real = std::strtod(text.c_str(), &parsed);
  if (parsed != text.c_str() + text.size()) return std::nullopt;
  return wholeNumber(real);
}
}  // namespace

PreferenceStore::PreferenceStore() = default;
PreferenceStore::~PreferenceStore() {
  if (worker_) worker_->drain();  // the worker's jobs write through db_
}

std::unique_ptr<PreferenceStore> PreferenceStore::inMemory() { return std::unique_ptr<PreferenceStore>(new PreferenceStore()); }

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::filesystem::path& directory) {
  auto store = inMemory();
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  OpenedDatabase opened =
      openMovingAside(directory / kFileName, kSchema, [&](SqliteDatabase& db) { return store->load(db); });
  store->db_ = std::move(opened.database);
  store->movedAside_ = std::move(opened.movedAside);
  store->busyAtOpen_ = opened.busy;
  return store;  // memory only when there is no database
}

bool PreferenceStore::load(SqliteDatabase& db) {
  values_.clear();
  if (!db.execute("PRAGMA synchronous=FULL") || !db.execute(kSchema)) return false;
  SqliteStatement rows = db.prepare("SELECT key, value FROM prefs");
  SqliteStatement::Step step;
  while ((step = rows.step()) == SqliteStatement::Step::Row) {
    if (rows.type(0) == SqliteStatement::Type::Null) continue;
    // What another program stored as a real holding a whole number (40.0) is that number.
    const std::optional<std::int64_t> whole =
        rows.type(1) == SqliteStatement::Type::Real ? wholeNumber(rows.real(1)) : std::nullopt;
    if (rows.type(1) == SqliteStatement::Type::Integer)
      values_[rows.text(0)] = rows.integer(1);
    else if (whole)
      values_[rows.text(0)] = *whole;
    else
      values_[rows.text(0)] = rows.text(1);
  }
  if (step == SqliteStatement::Step::Done) return true;
  values_.clear();
  return false;
}

bool PreferenceStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::int32_t PreferenceStore::getInt(std::string_view key, std::int32_t fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // A text that holds a whole number ("40", as another program may store it) reads as that number.
  const auto* text = std::get_if<std::string>(&it->second);
  const std::optional<std::int64_t> value = text ? numberIn(*text) : std::get<std::int64_t>(it->second);
  // A stored integer outside 32 bits is not one of ours: the default serves.
  if (!value || *value < INT32_MIN || *value > INT32_MAX) return fallback;
  return static_cast<std::int32_t>(*value);
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  const auto* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(fallback);
}

void PreferenceStore::setInt(std::string_view key, std::int32_t value) {
  values_[std::string(key)] = static_cast<std::int64_t>(value);
  pending_[std::string(key)] = Value(static_cast<std::int64_t>(value));
}

void PreferenceStore::setString(std::string_view key, std::string value) {
  values_[std::string(key)] = value;
  pending_[std::string(key)] = Value(std::move(value));
}

void PreferenceStore::deleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  pending_[std::string(key)] = std::nullopt;
}

bool PreferenceStore::write(SqliteDatabase& db, const Changes& changes) {
  SqliteTransaction transaction(db);
  if (!transaction.began()) return false;
  {
    SqliteStatement upsert = db.prepare("INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)");
    SqliteStatement remove = db.prepare("DELETE FROM prefs WHERE key = ?1");
    if (!upsert.isPrepared() || !remove.isPrepared()) return false;
    for (const auto& [key, value] : changes) {
      SqliteStatement& statement = value ? upsert : remove;
      statement.reset();
      bool bound = statement.bind(1, key);
      if (value) {
        if (const auto* i = std::get_if<std::int64_t>(&*value)) bound = bound && statement.bind(2, *i);
        else bound = bound && statement.bind(2, std::get<std::string>(*value));
      }
      if (!bound || statement.step() != SqliteStatement::Step::Done) return false;
    }
  }
  return transaction.commit();
}

void PreferenceStore::writeOn(IoWorker& worker) { worker_ = &worker; }

void PreferenceStore::writeWithHeldBack(Changes changes) {
  std::lock_guard lock(heldBackMutex_);
  // Newer values override the held-back ones of the same key.
  changes.merge(heldBack_);
  heldBack_.clear();
  if (!write(*db_, changes)) heldBack_ = std::move(changes);
}

bool PreferenceStore::flush() {
  if (!db_) {
    pending_.clear();  // memory only: nothing to write to
    return true;
  }
  if (!worker_) {
    if (pending_.empty()) return true;
    if (!write(*db_, pending_)) return false;
    pending_.clear();
    return true;
  }
  bool earlierWritten = false;
  {
    std::lock_guard lock(heldBackMutex_);
    earlierWritten = heldBack_.empty();
  }
  if (pending_.empty() && earlierWritten) return true;
  // Ahead of the sprite cache's writes: the player's progress never waits behind, or runs out of
  // room after, a download.
  worker_->postAhead([this, changes = std::move(pending_)]() mutable { writeWithHeldBack(std::move(changes)); });
  pending_.clear();
  return earlierWritten;
}

bool PreferenceStore::waitForWrites() {
  if (!worker_) return pending_.empty();
  worker_->drain();
  std::lock_guard lock(heldBackMutex_);
  return heldBack_.empty();
}

}  // namespace quibo
