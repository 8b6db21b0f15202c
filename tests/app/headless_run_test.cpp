/*
 * Runs the game with command-line arguments through runGame and judges it from outside: by its
 * exit code, its printed output, the JSON report and the files it leaves. A test that needs files
 * works in its own TempDir, so no test sees another's preferences or sprite cache. Where a report
 * is inspected, the exit code is checked before the file is read. Covered are the defaults, a
 * seeded store, random seeds, refused input, translation and the bundled skins.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace quibo {
namespace {

using testing::readJson;
using testing::runGame;
using testing::TempDir;

TEST(HeadlessRun, ReportsTheDefaultsOfAnEmptyStore) {
  TempDir dir;
  const auto run = runGame({"--headless", "--frames", "60", "--data-dir", (dir / "data").string(), "--report",
                            (dir / "r.json").string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto report = readJson(dir / "r.json");
  EXPECT_EQ(report["frames"], 60);
  EXPECT_EQ(report["scene"], "Boot");  // the game starts in the boot scene
  const auto& playing = report["playing"];
  EXPECT_EQ(playing["mainState"], "GAME_INIT");
  EXPECT_EQ(playing["boolSOUND"], true);
  EXPECT_EQ(playing["boolMUSIC"], true);
  EXPECT_EQ(playing["levelPLAY"], 0);
  EXPECT_EQ(playing["runningLevelPLAY"], 0);
  EXPECT_EQ(playing["bestScore"], 0);
  EXPECT_EQ(playing["spriteBrick0Index"], nlohmann::json::array({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // The boot scene itself is the one load counted: 60 frames are too few to reach another scene.
  EXPECT_EQ(report["stats"]["sceneLoads"], 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "prefs.db"));
  // What the frames cost: work beside frame time, the slow frames by number, the peak memory.
  const auto& stats = report["stats"];
  // Work is part of a frame's time, so each figure of it must stay at or below its counterpart,
  // with 0.001 ms of slack.
  for (const char* figure : {"p50", "p99", "max"}) {
    EXPECT_GE(stats["workMs"][figure].get<double>(), 0.0);
    EXPECT_LE(stats["workMs"][figure].get<double>(), stats["frameMs"][figure].get<double>() + 1e-3);
  }
  ASSERT_TRUE(stats["slowFrames"].is_array());
  // The list stops at 100 entries while the count goes on: 250 slow frames would give a count of
  // 250 and a list of 100.
  EXPECT_EQ(stats["slowFrames"].size(), std::min<std::size_t>(stats["slowFrameCount"].get<std::size_t>(), 100));
  for (const auto& slow : stats["slowFrames"]) EXPECT_GT(slow["workMs"].get<double>(), 16.7);
  EXPECT_GT(stats["peakRssMiB"].get<double>(), 1.0);
  ASSERT_EQ(stats["sceneLoadTimes"].size(), 1u);
  EXPECT_EQ(stats["sceneLoadTimes"][0]["scene"], "Boot");
  EXPECT_GT(stats["sceneLoadTimes"][0]["atMs"].get<double>(), 0.0);
}

TEST(HeadlessRun, ReportsTheValuesOfASeededStore) {
  TempDir dir;
  std::filesystem::create_directories(dir / "data");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "data" / "prefs.db").c_str(), &db), SQLITE_OK);
  // The table must be in place before the game starts. Its value column has no declared type, so
  // SQLite keeps these numbers as integers. MUSIC gets no row, which is why boolMUSIC is still
  // expected to be true.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                         "INSERT INTO prefs VALUES ('bestScore', 42), ('SOUND', 0), ('QuiboLevel', 3),"
                         "('QuiboRunningLevel', 5), ('spriteBodyIndex', 2), ('QuiboBrick7', 4)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Closed before the run, so this connection holds no lock on the file when the game opens it.
  sqlite3_close(db);
  const auto run = runGame({"--headless", "--frames", "5", "--data-dir", (dir / "data").string(), "--report",
                            (dir / "r.json").string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto playing = readJson(dir / "r.json")["playing"];
  EXPECT_EQ(playing["bestScore"], 42);
  EXPECT_EQ(playing["boolSOUND"], false);
  EXPECT_EQ(playing["boolMUSIC"], true);
  EXPECT_EQ(playing["levelPLAY"], 3);
  EXPECT_EQ(playing["runningLevelPLAY"], 5);
  EXPECT_EQ(playing["spriteBodyIndex"], 2);
  // QuiboBrick7 lands in the second list because brick 7 is a half brick.
  EXPECT_EQ(playing["spriteBrick1Index"][7], 4);
}

TEST(HeadlessRun, PlainStartsPlayDifferentGamesAndASeedFromTheReportPlaysOneAgain) {
  TempDir dir;
  // Rows refilled by chance are on the screen by frame 400 of a run.
  const auto play = [&](const std::string& name, const std::vector<std::string>& extra) {
    // Each play gets a data directory of its own, so no saved state carries over from one to the
    // next; the picture is taken at the last frame.
    std::vector<std::string> args = {"--headless", "--start-run", "--frames", "400", "--data-dir", (dir / name).string(),
                                     "--report", (dir / (name + ".json")).string(), "--screenshot",
                                     "400:" + (dir / (name + ".png")).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto run = runGame(args);
    // EXPECT, not ASSERT: the lambda returns a value, and the bare return inside ASSERT would not
    // compile in it.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return std::make_pair(readJson(dir / (name + ".json"))["seed"], testing::fileBytes(dir / (name + ".png")));
  };
  const auto first = play("first", {});
  const auto second = play("second", {});
  ASSERT_TRUE(first.first.is_number_unsigned());
  EXPECT_NE(first.first, second.first);
  EXPECT_NE(first.second, second.second);
  const auto again = play("again", {"--seed", std::to_string(first.first.get<std::uint64_t>())});
  EXPECT_EQ(again.first, first.first);
  // Equal PNG bytes mean that the whole picture at frame 400 came out the same, not just the
  // reported seed.
  EXPECT_EQ(again.second, first.second);
}

TEST(HeadlessRun, BadOptionsAndScriptsExitWithTwoAndSayWhy) {
  TempDir dir;
  std::ofstream(dir / "bad.txt") << "1 tap\n2 wiggle\n";
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--nope"}, "unknown option --nope"},
      {{"--headless", "--frames", "x"}, "bad value for --frames"},
      {{"--headless", "--input", (dir / "bad.txt").string()}, "line 2: unknown event"},
      {{"--headless", "--input", (dir / "missing.txt").string()}, "cannot read the input script"},
  };
  for (const auto& c : cases) {
    const auto run = runGame(c.args);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
  const auto help = runGame({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--data-dir DIR"), std::string::npos);
}

TEST(HeadlessRun, TranslatePrintsTheTextOfTheChosenLanguage) {
  // The language may be given by name or by code, before or after the key. An unknown key comes
  // back as it is with exit code 0, while an unknown language is refused with 2.
  const struct {
    std::vector<std::string> args;
    int exitCode;
    const char* output;
  } cases[] = {
      {{"--translate", "Health", "--language", "Japanese"}, 0, "体力+1\n"},
      {{"--language", "fr", "--translate", "LIVE"}, 0, "VIVRE\n"},
      {{"--translate", "not a key", "--language", "de"}, 0, "not a key\n"},
      {{"--translate", "Health", "--language", "Klingon"}, 2, "quibo: bad value for --language"},
  };
  for (const auto& c : cases) {
    const auto run = runGame(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_TRUE(run.output.starts_with(c.output)) << run.output;
  }
}

// The skins shipped with the game fill an empty sprite cache before the boot, which then has nothing
// to fetch (its repository here has nothing to give); a skin the cache holds already stays as it is.
TEST(HeadlessRun, BundledSkinsFillTheSpriteCacheAndLeaveWhatItHolds) {
  TempDir dir;
  const std::filesystem::path content = QUIBO_SOURCE_DIR "/content";
  std::filesystem::create_directories(dir / "data");
  std::filesystem::create_directories(dir / "empty");
  // The second body is put in the cache under the first one's name, which tells a file that was
  // kept from one that was filled in.
  std::filesystem::copy_file(content / "body_02.png", dir / "data" / "body_01.png");
  const auto run = runGame({"--headless", "--frames", "200", "--data-dir", (dir / "data").string(), "--content-base",
                            "file://" + (dir / "empty").string() + "/", "--bundled-skins", content.string(), "--report",
                            (dir / "r.json").string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto report = readJson(dir / "r.json");
  EXPECT_EQ(report["scene"], "Main");
  EXPECT_EQ(report["playing"]["spriteBodyCount"], 12);
  // Only the manifest may be asked for; a request for a sprite would mean that the bundled skins
  // had not filled the cache.
  for (const auto& request : report["http"]) EXPECT_EQ(request["url"], "file://" + (dir / "empty").string() + "/Update.json");
  const auto bytes = [](const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  };
  EXPECT_EQ(bytes(dir / "data" / "body_01.png"), bytes(content / "body_02.png"));
  EXPECT_EQ(bytes(dir / "data" / "body_03.png"), bytes(content / "body_03.png"));
}

}  // namespace
}  // namespace quibo
