/*
 * Starts the game program itself, first as a bot session that writes its runs to a directory and
 * then once for each file there with --replay, and judges it by exit code, printed output and JSON
 * report.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace quibo {
namespace {

using testing::readJson;
using testing::runGame;
using testing::TempDir;

// Bot sessions recorded as a 30 fps and a 144 Hz display would play them: every replay they wrote
// checks again with --replay, and a malformed file or one of another build is refused in one line.
TEST(ReplayCommand, RunsRecordedAtThirtyAndAHundredFortyFourFramesASecondMatch) {
  TempDir dir;
  for (const char* frameTime : {"0.0333333", "0.0069444"}) {
    const auto runs = dir / frameTime;
    // 2400 frames are about 80 seconds of game time at the first frame time and 17 at the second.
    // Each frame time has its own runs and data directories, so the sessions do not mix.
    const auto session = runGame({"--headless", "--seed", "7", "--bot", "--start-run", "--frames", "2400", "--frame-time", frameTime,
                                  "--record-runs", runs.string(), "--data-dir", (dir / (std::string("data") + frameTime)).string(),
                                  "--report", (dir / "session.json").string()});
    ASSERT_EQ(session.exitCode, 0) << session.output;
    // The report must count as many runs as there are files in the directory.
    EXPECT_EQ(readJson(dir / "session.json")["recordedRuns"].size(),
              static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(runs), {})));
    int checked = 0;
    for (const auto& file : std::filesystem::directory_iterator(runs)) {
      const auto replay = runGame({"--replay", file.path().string(), "--report", (dir / "replay.json").string()});
      EXPECT_EQ(replay.exitCode, 0) << file.path() << replay.output;
      const auto report = readJson(dir / "replay.json");
      EXPECT_EQ(report["replay"]["matches"], true) << file.path();
      EXPECT_EQ(report["replay"]["score"], readJson(file.path())["score"]);
      ++checked;
    }
    // An empty directory would skip the loop above and pass without having checked a replay.
    EXPECT_GE(checked, 1) << frameTime;
  }

  // The temporary streams close at the end of their statements, so both files are complete before
  // the game reads them. missing.json is not written at all.
  std::ofstream(dir / "junk.json") << "{\"format\": \"quibo-replay\"";
  std::ofstream(dir / "v9.json") << "{\"format\": \"quibo-replay\", \"version\": 9}";
  for (const char* bad : {"junk.json", "v9.json", "missing.json"}) {
    const auto refused = runGame({"--replay", (dir / bad).string()});
    EXPECT_EQ(refused.exitCode, 2) << bad;
    // One newline in the whole output means one line of message.
    EXPECT_EQ(std::count(refused.output.begin(), refused.output.end(), '\n'), 1) << refused.output;
  }
}

}  // namespace
}  // namespace quibo
