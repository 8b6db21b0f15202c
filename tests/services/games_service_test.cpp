/*
 * Exercises the local games service and its services.db storage: sign-in, score reports, the
 * leaderboard screen and recovery from bad files. Requests hand back call objects that update()
 * completes, so the tests step frames by hand and look at a call before and after. Activation
 * comes first, then signIn(), then an update; until all three have happened, no scores are stored
 * and no screen opens. Tests that reopen a folder show what the database alone carries between
 * runs.
 */
#include "platform/services/local_games_service.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "platform/io/io_worker.h"
#include "support/temp_dir.h"

namespace quibo {
namespace {

constexpr const char* kBoard = "CgkIabcdefghijklmn";

TEST(LocalGamesService, SignInNeedsActivationAndCompletesInTheNextUpdate) {
  LocalGamesService games(ServicesDatabase::inMemory(), "Local player");
  const auto refused = games.signIn();
  // A refusal also arrives through a call object, so even this sign-in needs a frame before its
  // error can be read.
  games.update(0.016);
  EXPECT_TRUE(refused->isDone());
  EXPECT_EQ(refused->errorCode(), kServiceCallRefused);
  EXPECT_FALSE(games.isSignedIn());

  games.activate(true);
  const auto call = games.signIn();
  EXPECT_FALSE(call->isDone());
  EXPECT_FALSE(games.isSignedIn());
  games.update(0.016);
  EXPECT_TRUE(call->succeeded());
  EXPECT_TRUE(games.isSignedIn());
}

// With a worker the row is written there: the score's call completes once the frame thread takes
// the outcome, and the leaderboard screen, read after every earlier write, shows it.
TEST(LocalGamesService, AScoreWrittenOnTheWorkerCompletesWhenItsRowIsStored) {
  testing::TempDir dir;
  IoWorker worker(IoWorker::Mode::Thread);
  const auto database = ServicesDatabase::open(dir.path());
  // The database is put on the worker before the service gets it, so the score below is written
  // off the frame thread.
  database->writeOn(worker);
  LocalGamesService games(database, "Local player");
  games.activate(false);
  games.signIn();
  games.update(0);
  const auto call = games.reportScore(17, kBoard);
  games.update(0);  // handed to the worker
  EXPECT_FALSE(call->isDone());
  games.showLeaderboard(kBoard);
  ASSERT_TRUE(games.overlay());
  ASSERT_EQ(games.overlay()->entries.size(), 1u);
  EXPECT_EQ(games.overlay()->entries[0].score, 17);
  // The row is already readable above, yet the call completes only here, where finished work is
  // handed back to this thread.
  worker.deliverFinished();
  EXPECT_TRUE(call->succeeded());
}

TEST(LocalGamesService, ScoresPersistAndTheOverlayShowsTheBestFirst) {
  testing::TempDir dir;
  {
    LocalGamesService games(ServicesDatabase::open(dir.path()), "Local player");
    games.activate(false);
    games.signIn();
    games.update(0);
    // Sorted, these give 42, 42, 10, 9, 8, 7, 6, 5, 4, 3, then 2 and 1. Entry 9 is therefore 3,
    // and the last two fall off the screen.
    for (std::int64_t score : {5, 42, 7, 42, 1, 2, 3, 4, 6, 8, 9, 10}) games.reportScore(score, kBoard);
    // This 99 would lead the list if boards were mixed.
    games.reportScore(99, "another-board-id-x");
    games.update(0);
  }
  LocalGamesService games(ServicesDatabase::open(dir.path()), "Local player");
  games.activate(false);
  games.showLeaderboard(kBoard);
  EXPECT_FALSE(games.overlay()) << "signed out: no screen";
  games.signIn();
  games.update(0);
  games.showLeaderboard(kBoard);
  const auto overlay = games.overlay();
  ASSERT_TRUE(overlay);
  const auto& entries = overlay->entries;
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(LeaderboardOverlay::kRows));
  EXPECT_EQ(entries[0].score, 42);
  EXPECT_EQ(entries[1].score, 42);
  // Equal scores don't share a rank: the two 42s are ranked 1 and 2.
  EXPECT_EQ(entries[1].rank, 2);
  EXPECT_EQ(entries[2].score, 10);
  EXPECT_EQ(entries[9].score, 3);
  EXPECT_EQ(entries[0].player, "Local player");
  games.closeOverlay();
  EXPECT_FALSE(games.overlay());
}

TEST(LocalGamesService, ReportWhileSignedOutIsRefusedButRecorded) {
  testing::TempDir dir;
  LocalGamesService games(ServicesDatabase::open(dir.path()), "Local player");
  const auto call = games.reportScore(12, kBoard);
  games.update(0);
  EXPECT_EQ(call->errorCode(), kServiceCallRefused);
  // A separate open of the same folder shows that the refused score left no row, while
  // scoreReports() still lists it.
  EXPECT_TRUE(ServicesDatabase::open(dir.path())->query("SELECT * FROM leaderboard_scores").empty());
  ASSERT_EQ(games.scoreReports().size(), 1u);
  EXPECT_EQ(games.scoreReports()[0].score, 12);
  EXPECT_EQ(games.scoreReports()[0].leaderboard, "CgkIabcdefghijklmn");
  EXPECT_FALSE(games.isSignedIn());
}

TEST(ServicesDatabase, AnUnreadableFileIsMovedAsideAndANewOneStarted) {
  testing::TempDir dir;
  std::ofstream(dir / "services.db") << "this is not a database, just text long enough to look like a header.....";
  const auto database = ServicesDatabase::open(dir.path());
  EXPECT_TRUE(database->isPersistent());
  // The insert succeeds only if the replacement file has its tables.
  EXPECT_TRUE(database->execute("INSERT INTO reminders(title, text, fire_time, channel) VALUES('a', 'b', 1, 'c')"));
  EXPECT_TRUE(std::filesystem::exists(dir / "services.db.unreadable-1"));
}

TEST(ServicesDatabase, OddStoredValuesReadAsEmptyOrZero) {
  testing::TempDir dir;
  {
    sqlite3* db = nullptr;
    sqlite3_open((dir / "services.db").c_str(), &db);
    // Columns without a type let SQLite keep what it is given: an integer as the player, text as
    // the score. The 7 reads as an empty name rather than "7", and 'lots' reads as 0.
    sqlite3_exec(db,
                 "CREATE TABLE leaderboard_scores(leaderboard, player, score, reported_at);"
                 "INSERT INTO leaderboard_scores VALUES('b', 7, 'lots', NULL);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  LocalGamesService games(ServicesDatabase::open(dir.path()), "Local player");
  games.activate(false);
  games.signIn();
  games.update(0);
  games.showLeaderboard("b");
  ASSERT_TRUE(games.overlay());
  ASSERT_EQ(games.overlay()->entries.size(), 1u);
  EXPECT_EQ(games.overlay()->entries[0].player, "");
  EXPECT_EQ(games.overlay()->entries[0].score, 0);
}

}  // namespace
}  // namespace quibo
