// The services store keeps the same rules as the preferences: a locked file is left alone, and a file
// of a later version's schema is migrated with its rows.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/io/files.h"
#include "platform/services/internal/services_database.h"
#include "support/temp_dir.h"

namespace quibo {
namespace {

// The ASSERT macros return from this helper only, so a failed statement marks the test as failed
// but the caller carries on. The connection is closed at the end, so that the store finds no open
// handle on the file when it opens it next.
void sql(const std::filesystem::path& file, const std::string& statement) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << statement;
  sqlite3_close(db);
}

// Gives -1 when the query brings no row, so that a failed read is not taken for an empty table,
// which counts 0.
std::int64_t reminderCount(ServicesDatabase& database) {
  const auto rows = database.query("SELECT count(*) FROM reminders", {});
  return rows.empty() ? -1 : integerAt(rows[0], 0);
}

TEST(ServicesStore, AFileLockedByAnotherProcessIsLeftAloneAndReadAtTheNextStart) {
  testing::TempDir dir;
  ServicesDatabase::open(dir.path())->execute(
      "INSERT INTO reminders(title, text, fire_time, channel) VALUES('a', 'b', 1, 'c')", {});
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "services.db").c_str(), &holder), SQLITE_OK);
  // BEGIN EXCLUSIVE takes the lock at once; a plain BEGIN would take none until the first
  // statement.
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(ServicesDatabase::open(dir.path())->isPersistent());
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  // Exactly one name: the locked file was neither renamed nor given a copy beside it.
  EXPECT_EQ(listFiles(dir.path()), std::vector<std::string>{"services.db"});
  EXPECT_EQ(reminderCount(*ServicesDatabase::open(dir.path())), 1);
}

TEST(ServicesStore, ALaterVersionsColumnIsMigratedWithItsRows) {
  testing::TempDir dir;
  ServicesDatabase::open(dir.path())->execute(
      "INSERT INTO reminders(title, text, fire_time, channel) VALUES('a', 'b', 1, 'c')", {});
  sql(dir / "services.db",
      "CREATE TABLE r(id INTEGER PRIMARY KEY, title TEXT NOT NULL, text TEXT NOT NULL, fire_time INTEGER NOT NULL,"
      " channel TEXT NOT NULL, sound TEXT NOT NULL); INSERT INTO r SELECT *, 'x' FROM reminders;"
      " DROP TABLE reminders; ALTER TABLE r RENAME TO reminders");
  const auto database = ServicesDatabase::open(dir.path());
  ASSERT_TRUE(database->isPersistent());
  // This insert names no sound. In the rebuilt table that column is NOT NULL without a default, so
  // the insert succeeds only if the store's own table is back in place.
  EXPECT_TRUE(database->execute("INSERT INTO reminders(title, text, fire_time, channel) VALUES('d', 'e', 2, 'f')", {}));
  // One row carried over and one just inserted.
  EXPECT_EQ(reminderCount(*database), 2);
  EXPECT_TRUE(fileExists(dir / "services.db.foreign-1"));
}

}  // namespace
}  // namespace quibo
