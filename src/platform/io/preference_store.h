#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quibo {

class IoWorker;
class SqliteDatabase;

/// The persistent key-value store of integers and texts: the file `prefs.db` in the data directory,
/// one table `prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL)` with integers as INTEGER and texts
/// as TEXT. Values are read once at open; a set is kept in memory until flush(), which writes every
/// pending change in one transaction with full synchronous writes, so a crash keeps every written value.
/// Once writeOn() gives it a worker, the store never touches its file on the calling thread again: a
/// flush hands its changes to the worker, which writes them in the order flushed.
class PreferenceStore {
 public:
  /// Opens (or creates) `prefs.db` in `directory`. A file that SQLite finds corrupt or not a database is
  /// moved aside to `prefs.db.unreadable-N` (kept, never deleted) and a new one is started; a file of
  /// another schema (a later version's column, a trigger, a view) is migrated to ours with every value
  /// it holds, the old one kept as `prefs.db.foreign-N`. A file another process holds locked past a
  /// bounded wait is left untouched: the store then works in memory only for this session (its
  /// defaults, nothing written), and the next start reads the file again. When nothing can be opened
  /// the store works in memory only too. Never throws.
  static std::unique_ptr<PreferenceStore> open(const std::filesystem::path& directory);
  /// A store that is never written anywhere.
  static std::unique_ptr<PreferenceStore> inMemory();
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  bool hasKey(std::string_view key) const;
  /// The integer under `key` (also a text or a real that holds a whole number: "40", 40.0), or
  /// `fallback` when it is absent, holds anything else, or lies outside 32 bits.
  std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
  /// The text under `key`, or `fallback` when it is absent or holds an integer.
  std::string getString(std::string_view key, std::string_view fallback = {}) const;
  void setInt(std::string_view key, std::int32_t value);
  void setString(std::string_view key, std::string value);
  void deleteKey(std::string_view key);
  /// Writes the pending changes. Returns false when the file could not be written (the changes stay
  /// pending and a later flush tries again). With a worker the changes are handed over and written
  /// there; false then tells that an earlier write failed and its changes wait for the next flush,
  /// which writes them first (a newer value for the same key wins).
  bool flush();
  /// From now on every write happens on `worker`, which must outlive the store.
  void writeOn(IoWorker& worker);
  /// Waits for the worker to write everything flushed so far; false when some of it could not be
  /// written. Without a worker, whether the last flush wrote everything.
  bool waitForWrites();

  bool isPersistent() const { return db_ != nullptr; }
  /// Where an unreadable file was moved, or a foreign one kept, at open; or empty.
  const std::filesystem::path& movedAside() const { return movedAside_; }
  /// Whether another process held the file locked at open, so that it was left untouched.
  bool busyAtOpen() const { return busyAtOpen_; }

 private:
  using Value = std::variant<std::int64_t, std::string>;
  using Changes = std::map<std::string, std::optional<Value>, std::less<>>;  // nullopt: delete
  PreferenceStore();
  bool load(SqliteDatabase& db);
  /// One transaction with every change; false (and nothing written) when it fails.
  static bool write(SqliteDatabase& db, const Changes& changes);
  /// On the worker: writes `changes` after those an earlier write could not, or keeps them all.
  void writeWithHeldBack(Changes changes);

  std::unique_ptr<SqliteDatabase> db_;
  std::map<std::string, Value, std::less<>> values_;
  Changes pending_;
  std::filesystem::path movedAside_;
  bool busyAtOpen_ = false;
  IoWorker* worker_ = nullptr;
  // Changes the worker could not write yet, older than any flushed since; the worker's and guarded.
  std::mutex heldBackMutex_;
  Changes heldBack_;
};

}  // namespace quibo
