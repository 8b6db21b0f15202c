#include "platform/io/preference_store.h"

#include <sqlite3.h>

#include <optional>
#include <system_error>

namespace quibo {

namespace {

constexpr const char* kFileName = "prefs.db";

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

/// The first free `prefs.db.unreadable-N` beside `file`.
std::filesystem::path asideName(const std::filesystem::path& file) {
  for (int n = 1;; ++n) {
    std::filesystem::path candidate = file;
    candidate += ".unreadable-" + std::to_string(n);
    std::error_code ec;
    if (!std::filesystem::exists(candidate, ec)) return candidate;
  }
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::inMemory() { return std::unique_ptr<PreferenceStore>(new PreferenceStore()); }

std::unique_ptr<PreferenceStore> PreferenceStore::open(const std::filesystem::path& directory) {
  auto store = inMemory();
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  const std::filesystem::path file = directory / kFileName;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (sqlite3_open_v2(file.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
        store->load())
      return store;
    sqlite3_close(store->db_);
    store->db_ = nullptr;
    store->values_.clear();
    if (attempt > 0 || !std::filesystem::exists(file, ec)) break;
    // Not a readable store: keep it for whoever wants to look, and start afresh.
    const std::filesystem::path aside = asideName(file);
    std::filesystem::rename(file, aside, ec);
    if (ec) break;
    store->movedAside_ = aside;
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
      std::filesystem::path side = file;
      side += suffix;
      std::filesystem::path sideAside = aside;
      sideAside += suffix;
      if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, sideAside, ec);
    }
  }
  return store;  // memory only
}

bool PreferenceStore::load() {
  sqlite3_busy_timeout(db_, 2000);
  if (!exec(db_, "PRAGMA synchronous=FULL") ||
      !exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)"))
    return false;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &stmt, nullptr) != SQLITE_OK) return false;
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    if (!key) continue;
    if (sqlite3_column_type(stmt, 1) == SQLITE_INTEGER) {
      values_[key] = static_cast<std::int64_t>(sqlite3_column_int64(stmt, 1));
    } else {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
      values_[key] = std::string(text ? text : "");
    }
  }
  sqlite3_finalize(stmt);
  return rc == SQLITE_DONE;
}

PreferenceStore::~PreferenceStore() {
  if (db_) sqlite3_close(db_);
}

bool PreferenceStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::int32_t PreferenceStore::getInt(std::string_view key, std::int32_t fallback) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* value = std::get_if<std::int64_t>(&it->second);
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

bool PreferenceStore::flush() {
  if (pending_.empty()) return true;
  if (!db_) {
    pending_.clear();  // memory only: nothing to write to
    return true;
  }
  if (!exec(db_, "BEGIN IMMEDIATE")) return false;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  bool ok = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &upsert, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr) == SQLITE_OK;
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    const auto& [key, value] = *it;
    sqlite3_stmt* stmt = value ? upsert : remove;
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) {
      if (const auto* i = std::get_if<std::int64_t>(&*value))
        sqlite3_bind_int64(stmt, 2, *i);
      else {
        const std::string& s = std::get<std::string>(*value);
        sqlite3_bind_text(stmt, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      }
    }
    ok = sqlite3_step(stmt) == SQLITE_DONE;
  }
  sqlite3_finalize(upsert);
  sqlite3_finalize(remove);
  if (ok && exec(db_, "COMMIT")) {
    pending_.clear();
    return true;
  }
  exec(db_, "ROLLBACK");
  return false;
}

}  // namespace quibo
