#include <gtest/gtest.h>
#include <SDL_image.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <string>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace quibo {
namespace {

using testing::readJson;
using testing::runGame;
using testing::TempDir;

/// FNV-1a over the RGBA pixels of a PNG file, row by row; 0 when the file cannot be decoded.
std::uint64_t pixelHash(const std::filesystem::path& png) {
  SDL_Surface* loaded = IMG_Load(png.c_str());
  if (!loaded) return 0;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return 0;
  std::uint64_t hash = 1469598103934665603ull;
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w * 4; ++x) hash = (hash ^ row[x]) * 1099511628211ull;
  }
  SDL_FreeSurface(rgba);
  return hash;
}

// The whole game, boot included, replayed from a seed and a script: the bundled content is cached and
// listed, a level is chosen, a run is played with taps until it is lost, and the menu after it shows.
// The expected values were recorded from the game; a change that is meant to keep behaviour must keep
// them all. A change of behaviour records them anew, saying why in its commit.
TEST(WholeGameReplay, ASeededSessionWithScriptedInputGivesTheRecordedStateAndFrames) {
  TempDir dir;
  {
    std::ofstream script(dir / "session.input");
    script << "450 click Slot1\n480 click PLAY\n";
    for (int frame = 640; frame <= 2000; frame += 19) script << frame << " tap\n";
  }
  const int shotFrames[] = {60, 300, 470, 700, 800, 900, 1000, 1100, 2100};
  std::vector<std::string> args = {"--headless", "--seed", "7", "--frames", "2100", "--input", (dir / "session.input").string(),
                                   "--data-dir", (dir / "data").string(), "--report", (dir / "report.json").string()};
  for (int frame : shotFrames) {
    args.push_back("--screenshot");
    args.push_back(std::to_string(frame) + ":" + (dir / (std::to_string(frame) + ".png")).string());
  }
  const auto run = runGame(args);
  ASSERT_EQ(run.exitCode, 0) << run.output;

  const auto report = readJson(dir / "report.json");
  EXPECT_EQ(report["scene"], "Main");
  const auto& stats = report["stats"];
  EXPECT_EQ(stats["sceneLoads"], 4);
  EXPECT_EQ(stats["runsStarted"], 1);
  EXPECT_EQ(stats["runsEnded"], 1);
  EXPECT_EQ(stats["maxRunningLevel"], 10);
  EXPECT_EQ(stats["sounds"], nlohmann::json::parse(R"({"boom": 3, "music": 1, "play": 1, "tap": 1, "wall": 12})"));
  const auto& playing = report["playing"];
  EXPECT_EQ(playing["mainState"], "GAME_INIT");
  EXPECT_EQ(playing["myScore"], 0);
  EXPECT_EQ(playing["intGamePlays"], 1);
  EXPECT_EQ(playing["runningLevelPLAY"], 1);
  EXPECT_EQ(playing["intHealth"], 0);
  const std::uint64_t playingHash = [&] {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : playing.dump()) hash = (hash ^ c) * 1099511628211ull;
    return hash;
  }();
  EXPECT_EQ(playingHash, 473842625012249765u) << playing.dump();

  const std::map<int, std::uint64_t> expected = {
      {60, 4413732438181902513u},
      {300, 13907696119239887285u},
      {470, 11861645037933777271u},
      {700, 9337352315309631031u},
      {800, 16270750967850071224u},
      {900, 14122496098404139993u},
      {1000, 18188270715365070572u},
      {1100, 5943050076951608798u},
      {2100, 5943050076951608798u},
  };
  for (int frame : shotFrames)
    EXPECT_EQ(pixelHash(dir / (std::to_string(frame) + ".png")), expected.at(frame)) << "frame " << frame;
}

}  // namespace
}  // namespace quibo
