/*
 * Runs the game repeatedly on one data directory and checks, through SQLite, the window placement
 * it leaves in prefs.db. Each run's stored values are the next run's starting point, so the order
 * of runs and edits matters. Between runs the test rewrites the rows directly, standing in for a
 * user who moved the window.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace quibo {
namespace {

using testing::runGame;
using testing::TempDir;

/// The integer under `key` in DIR/prefs.db, or -1.
int stored(const TempDir& dir, const std::string& key) {
  sqlite3* db = nullptr;
  int value = -1;
  if (sqlite3_open((dir / "prefs.db").c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
      sqlite3_finalize(stmt);
    }
  }
  // SQLite usually hands out a handle even when opening fails, and closing null does nothing, so
  // this runs on every path.
  sqlite3_close(db);
  return value;
}

// Returns void because the ASSERT macros leave the function with a plain return.
void store(const TempDir& dir, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

TEST(WindowPlacement, TheWindowOpensWhereItWasLeftAndOnlyOnAScreen) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (the test command runs the tests on Xvfb)";
  TempDir dir;
  const std::vector<std::string> window = {"--frames", "20", "--data-dir", dir.path().string(), "--scene", "Main"};
  ASSERT_EQ(runGame(window).exitCode, 0);
  EXPECT_EQ(stored(dir, "desktopWindowWidth"), 540);  // first start: the default size, kept at the end
  EXPECT_EQ(stored(dir, "desktopWindowHeight"), 960);

  // UPDATE adds no rows and still succeeds when none match, so this relies on the first run having
  // stored all four keys.
  store(dir, "UPDATE prefs SET value = 40 WHERE key = 'desktopWindowX';"
             "UPDATE prefs SET value = 30 WHERE key = 'desktopWindowY';"
             "UPDATE prefs SET value = 420 WHERE key = 'desktopWindowWidth';"
             "UPDATE prefs SET value = 700 WHERE key = 'desktopWindowHeight'");
  ASSERT_EQ(runGame(window).exitCode, 0);
  EXPECT_EQ(stored(dir, "desktopWindowX"), 40);
  EXPECT_EQ(stored(dir, "desktopWindowY"), 30);
  EXPECT_EQ(stored(dir, "desktopWindowWidth"), 420);
  EXPECT_EQ(stored(dir, "desktopWindowHeight"), 700);

  // A place off every screen (a screen unplugged since) gives the centred default again.
  store(dir, "UPDATE prefs SET value = 90000 WHERE key = 'desktopWindowX'");
  // Only X was changed, so 420 is still the stored width; getting 540 back shows the whole
  // placement was dropped, not just X.
  ASSERT_EQ(runGame(window).exitCode, 0);
  EXPECT_LT(stored(dir, "desktopWindowX"), 90000);
  EXPECT_EQ(stored(dir, "desktopWindowWidth"), 540);
}

}  // namespace
}  // namespace quibo
