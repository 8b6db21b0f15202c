#include <gtest/gtest.h>
#include <gmock/gmock.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <random>

#include "platform/io/files.h"
#include "platform/io/io_worker.h"
#include "platform/io/preference_store.h"
#include "support/temp_dir.h"

namespace quibo {
namespace {

using testing::TempDir;

/// Runs one SQL statement on the file, as the sqlite3 command would.
void sql(const std::filesystem::path& file, const std::string& statement) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << statement;
  sqlite3_close(db);
}

/// The value stored under `key` as text, read straight from the file; nothing when there is none.
std::optional<std::string> storedValue(const std::filesystem::path& file, const std::string& key) {
  sqlite3* db = nullptr;
  std::optional<std::string> value;
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT CAST(value AS TEXT) FROM prefs WHERE key = ?1", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(statement) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return value;
}

constexpr const char* kRefuseZ =
    "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'z' BEGIN SELECT RAISE(ABORT, 'no'); END";

TEST(PreferenceStore, KeepsSetsInMemoryUntilAFlushAndStoresTypedValues) {
  TempDir dir;
  {
    auto store = PreferenceStore::open(dir.path());
    ASSERT_TRUE(store->isPersistent());
    store->setInt("bestScore", 12);
    store->setString("name", "Quibo");
    EXPECT_EQ(store->getInt("bestScore"), 12);
    EXPECT_FALSE(PreferenceStore::open(dir.path())->hasKey("bestScore"));  // not on disk yet
    ASSERT_TRUE(store->flush());
  }
  auto again = PreferenceStore::open(dir.path());
  EXPECT_EQ(again->getInt("bestScore", -1), 12);
  EXPECT_EQ(again->getString("name"), "Quibo");
  // Anyone can read the file with sqlite3: integers are INTEGER, texts TEXT.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT typeof(value) FROM prefs ORDER BY key", -1, &stmt, nullptr), SQLITE_OK);
  std::vector<std::string> types;
  while (sqlite3_step(stmt) == SQLITE_ROW) types.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  EXPECT_EQ(types, (std::vector<std::string>{"integer", "text"}));
}

TEST(PreferenceStore, TextsKeepEveryByte) {
  TempDir dir;
  const std::string text("before\0after", 12);
  {
    auto store = PreferenceStore::open(dir.path());
    store->setString("name", text);
    ASSERT_TRUE(store->flush());
  }
  EXPECT_EQ(PreferenceStore::open(dir.path())->getString("name"), text);
}

// A flush that fails part way writes nothing of it, and keeps every change for the next flush.
TEST(PreferenceStore, AFailedFlushWritesNothingAndKeepsItsChanges) {
  TempDir dir;
  auto store = PreferenceStore::open(dir.path());
  sql(dir / "prefs.db", kRefuseZ);  // after the open, which would have migrated it away
  store->setInt("a", 1);  // written before the refused one
  store->setInt("z", 2);
  EXPECT_FALSE(store->flush());
  EXPECT_FALSE(storedValue(dir / "prefs.db", "a"));

  sql(dir / "prefs.db", "DROP TRIGGER refuse");
  EXPECT_TRUE(store->flush());
  auto again = PreferenceStore::open(dir.path());
  EXPECT_EQ(again->getInt("a"), 1);
  EXPECT_EQ(again->getInt("z"), 2);
}

// With a worker the file is written there, in the order flushed: the last value of a key wins, and a
// delete after a set removes it.
TEST(PreferenceStore, OnAWorkerEveryFlushLandsInOrder) {
  TempDir dir;
  IoWorker worker(IoWorker::Mode::Thread);
  auto store = PreferenceStore::open(dir.path());
  store->writeOn(worker);
  for (int i = 0; i <= 20; ++i) {
    store->setInt("count", i);
    store->setString("gone", "soon");
    if (i == 20) store->deleteKey("gone");
    EXPECT_TRUE(store->flush());
  }
  EXPECT_EQ(store->getInt("count"), 20);  // read from memory at once
  ASSERT_TRUE(store->waitForWrites());
  auto again = PreferenceStore::open(dir.path());
  EXPECT_EQ(again->getInt("count", -1), 20);
  EXPECT_FALSE(again->hasKey("gone"));
}

// A write the worker could not do is held back and done first by the next flush, under its newer
// values; the flush after the failure tells of it.
TEST(PreferenceStore, OnAWorkerAFailedWriteIsRetriedUnderNewerValues) {
  TempDir dir;
  IoWorker worker(IoWorker::Mode::Thread);
  auto store = PreferenceStore::open(dir.path());
  sql(dir / "prefs.db", kRefuseZ);
  store->writeOn(worker);
  store->setInt("a", 1);
  store->setInt("z", 2);
  store->flush();
  EXPECT_FALSE(store->waitForWrites());
  EXPECT_FALSE(storedValue(dir / "prefs.db", "a"));

  sql(dir / "prefs.db", "DROP TRIGGER refuse");
  store->setInt("a", 3);
  EXPECT_FALSE(store->flush());  // the earlier write is still owed
  ASSERT_TRUE(store->waitForWrites());
  auto again = PreferenceStore::open(dir.path());
  EXPECT_EQ(again->getInt("a"), 3);
  EXPECT_EQ(again->getInt("z"), 2);
}

// What another program stored: a whole number as text or real reads as that number (a best score of
// 40 is not lost to the next lower one); anything else as the default.
TEST(PreferenceStore, OddStoredValuesReadAsTheNumberTheyHoldOrTheirDefaults) {
  TempDir dir;
  PreferenceStore::open(dir.path());
  sql(dir / "prefs.db",
      "INSERT INTO prefs VALUES('level', 'four'), ('huge', 99999999999), ('n', 3), ('real', 2.5), "
      "('bestScore', '40'), ('QuiboLevel', 40.0), ('spriteBodyIndex', '-3'), ('SOUND', '0.0'), ('blank', '')");
  auto store = PreferenceStore::open(dir.path());
  EXPECT_EQ(store->getInt("bestScore"), 40);
  EXPECT_EQ(store->getInt("QuiboLevel"), 40);
  EXPECT_EQ(store->getInt("spriteBodyIndex"), -3);
  EXPECT_EQ(store->getInt("SOUND", 1), 0);
  EXPECT_EQ(store->getInt("blank", 7), 7);
  EXPECT_EQ(store->getInt("level", 7), 7);   // a text under an integer key
  EXPECT_EQ(store->getInt("huge", 7), 7);    // outside 32 bits
  EXPECT_EQ(store->getString("n", "x"), "x");  // an integer under a text key
  EXPECT_EQ(store->getInt("real", 7), 7);
  EXPECT_TRUE(store->hasKey("level"));
}

TEST(PreferenceStore, AnUnreadableFileIsMovedAsideAndTheGameStartsWithDefaults) {
  const std::string contents[] = {"this is not a database at all, just some text in a file of the right name",
                                  std::string("SQLite format 3\0garbage", 23) + std::string(4000, '\xff')};
  for (const std::string& content : contents) {
    TempDir dir;
    std::ofstream(dir / "prefs.db", std::ios::binary) << content;
    auto store = PreferenceStore::open(dir.path());
    EXPECT_TRUE(store->isPersistent());
    EXPECT_FALSE(store->hasKey("bestScore"));
    ASSERT_FALSE(store->movedAside().empty());
    std::ifstream kept(store->movedAside(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), content);  // kept, byte for byte
    store->setInt("bestScore", 3);
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(PreferenceStore::open(dir.path())->getInt("bestScore"), 3);
  }
}

// Another process holds the file locked past the wait: it is left as it is (never moved aside), the
// session works on defaults in memory, and the next start reads every value.
TEST(PreferenceStore, AFileLockedByAnotherProcessIsLeftAloneAndReadAtTheNextStart) {
  TempDir dir;
  sql(dir / "prefs.db", std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);") +
                            "INSERT INTO prefs VALUES('bestScore', 40)");
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    auto store = PreferenceStore::open(dir.path());
    EXPECT_TRUE(store->busyAtOpen());
    EXPECT_TRUE(store->movedAside().empty());
    EXPECT_FALSE(store->isPersistent());
    store->setInt("bestScore", 5);
    EXPECT_TRUE(store->flush());
  }
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(listFiles(dir.path()), std::vector<std::string>{"prefs.db"});
  EXPECT_EQ(PreferenceStore::open(dir.path())->getInt("bestScore"), 40);
}

// A store whose schema reads but does not write as ours is migrated at open with every value, the old
// file kept beside it; the writes of the session then land.
struct ForeignCase {
  const char* name;
  const char* schema;  // run on a file holding prefs(key, value) with bestScore 40 and QuiboLevel 2
};

class ForeignSchemaTest : public ::testing::TestWithParam<ForeignCase> {};

TEST_P(ForeignSchemaTest, IsMigratedAndNoWriteIsLost) {
  TempDir dir;
  sql(dir / "prefs.db", std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);") +
                            "INSERT INTO prefs VALUES('bestScore', 40), ('QuiboLevel', 2);" + GetParam().schema);
  {
    auto store = PreferenceStore::open(dir.path());
    ASSERT_TRUE(store->isPersistent());
    EXPECT_EQ(store->getInt("bestScore"), 40);
    EXPECT_EQ(store->getInt("QuiboLevel"), 2);
    EXPECT_EQ(store->movedAside(), dir / "prefs.db.foreign-1");
    store->setInt("bestScore", 41);
    EXPECT_TRUE(store->flush());
  }
  auto again = PreferenceStore::open(dir.path());
  EXPECT_EQ(again->getInt("bestScore"), 41);
  EXPECT_EQ(again->getInt("QuiboLevel"), 2);
  EXPECT_TRUE(again->movedAside().empty());  // ours now
  EXPECT_EQ(storedValue(dir / "prefs.db.foreign-1", "bestScore"), "40");  // the old file, as it was
}

INSTANTIATE_TEST_SUITE_P(
    Schemas, ForeignSchemaTest,
    ::testing::Values(
        ForeignCase{"ALaterVersionsColumn",
                    "CREATE TABLE t(key TEXT PRIMARY KEY NOT NULL, value NOT NULL, changed INTEGER NOT NULL);"
                    "INSERT INTO t SELECT key, value, 1 FROM prefs; DROP TABLE prefs; ALTER TABLE t RENAME TO prefs"},
        ForeignCase{"ATriggerThatDropsWrites",
                    "CREATE TRIGGER keep BEFORE INSERT ON prefs BEGIN SELECT RAISE(IGNORE); END"},
        ForeignCase{"AView", "ALTER TABLE prefs RENAME TO stored; CREATE VIEW prefs AS SELECT key, value FROM stored"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A table of another shape altogether carries nothing over; the old file is kept all the same.
TEST(PreferenceStore, ATableOfAnotherShapeStartsAfreshAndIsKept) {
  TempDir dir;
  sql(dir / "prefs.db", "CREATE TABLE prefs(a, b, c); INSERT INTO prefs VALUES(1, 2, 3)");
  auto store = PreferenceStore::open(dir.path());
  EXPECT_TRUE(store->isPersistent());
  EXPECT_FALSE(store->hasKey("bestScore"));
  EXPECT_FALSE(store->movedAside().empty());
  store->setInt("bestScore", 3);
  EXPECT_TRUE(store->flush());
  EXPECT_EQ(PreferenceStore::open(dir.path())->getInt("bestScore"), 3);
}

// A child process sets and flushes values in a loop, telling the parent after each flush; the parent
// kills it at random moments. Every acknowledged value must be in the file afterwards.
TEST(PreferenceStore, EveryFlushedValueSurvivesAKill) {
  std::mt19937 rng(7);
  for (int round = 0; round < 12; ++round) {
    TempDir dir;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      auto store = PreferenceStore::open(dir.path());
      for (int i = 0;; ++i) {
        store->setInt("k" + std::to_string(i % 50), i);
        store->setString("last", std::to_string(i));
        if (!store->flush()) _exit(3);
        if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(4);
      }
    }
    close(pipeFds[1]);
    const int target = std::uniform_int_distribution<int>(1, 60)(rng);
    int acknowledged = -1;
    int value = 0;
    while (acknowledged < target && read(pipeFds[0], &value, sizeof value) == sizeof value) acknowledged = value;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    while (read(pipeFds[0], &value, sizeof value) == sizeof value) acknowledged = value;  // flushed before the kill
    close(pipeFds[0]);

    auto store = PreferenceStore::open(dir.path());
    ASSERT_TRUE(store->movedAside().empty()) << "round " << round;
    const int last = std::stoi(store->getString("last", "-1"));
    EXPECT_GE(last, acknowledged) << "round " << round;
    for (int i = std::max(0, last - 49); i <= last; ++i) EXPECT_EQ(store->getInt("k" + std::to_string(i % 50), -1), i);
  }
}

}  // namespace
}  // namespace quibo
