// The whole game, headless: the boot fills a fresh data directory from the bundled content and the
// first menu's customiser pages through what it listed; an unreachable repository still reaches the
// menu, with nothing listed; the boot scene's screenshot shows the loading bar.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/recording_platform.h"
#include "platform/io/files.h"
#include "platform/io/json.h"
#include "platform/media/sprite.h"
#include "state/build_settings.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace quibo::testing {
namespace {

// Frames by which the boot has surely ended: a fresh start from the bundled content ends near frame
// 340, a start with everything cached near 300, an unreachable repository near 145.
constexpr int kAfterFreshBoot = 450;
constexpr int kAfterCachedBoot = 400;
constexpr int kAfterOfflineBoot = 220;

// From frame `from` on: choose a level, open the customiser (the body is selected) and step its
// sprite thirteen times. The game stops 20 frames after the last step.
std::string customiserScript(int from) {
  std::string script = std::to_string(from) + " click Slot0\n" + std::to_string(from + 15) + " click SkinButton\n";
  for (int i = 0; i < 13; ++i) script += std::to_string(from + 20 + 8 * i) + " click NextSprite\n";
  return script;
}
constexpr int framesFor(int from) { return from + 20 + 8 * 13 + 20; }

struct Start {
  nlohmann::json report;
  std::vector<std::string> requested;
};

/// Runs the game until `bootEndsBy`, then through the customiser script when `customise` is set.
Start startGame(const TempDir& dir, int bootEndsBy, bool customise, const std::vector<std::string>& extra = {}) {
  std::ofstream(dir / "input.txt") << (customise ? customiserScript(bootEndsBy) : "");
  const int frames = customise ? framesFor(bootEndsBy) : bootEndsBy;
  std::vector<std::string> args = {"--headless",  "--data-dir", (dir / "data").string(), "--frames",
                                   std::to_string(frames), "--input", (dir / "input.txt").string(),
                                   "--report",    (dir / "report.json").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  const GameRun run = runGame(args);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  Start start;
  start.report = readJson(dir / "report.json");
  for (const auto& request : start.report["http"]) start.requested.push_back(request.value("url", ""));
  return start;
}

/// The bundled catalogue's keys by kind code, in catalogue order.
std::map<std::string, std::vector<std::string>> catalogueByKind() {
  std::map<std::string, std::vector<std::string>> kinds;
  const auto catalogue =
      JsonDocument::parse(readTextFile(std::filesystem::path(QUIBO_SOURCE_DIR) / "assets/Quibo.json").value());
  for (const JsonMember& entry : catalogue->root().members())
    kinds[entry.value.member("TYP").text()].emplace_back(entry.key);
  return kinds;
}

std::vector<std::string> listed(const nlohmann::json& playing, const char* names, const char* count) {
  const auto n = playing[count].get<std::size_t>();
  const auto all = playing[names].get<std::vector<std::string>>();
  return std::vector<std::string>(all.begin(), all.begin() + static_cast<long>(std::min(n, all.size())));
}

TEST(BootGame, AFreshStartCachesEverySkinAndTheCustomiserPagesThroughThem) {
  TempDir dir;
  const Start first = startGame(dir, kAfterFreshBoot, true);
  const nlohmann::json& playing = first.report["playing"];
  ASSERT_EQ(first.report["scene"], "Main");

  const auto kinds = catalogueByKind();
  EXPECT_EQ(listed(playing, "spriteBodyName", "spriteBodyCount"), kinds.at("B"));
  EXPECT_EQ(listed(playing, "spriteEyeName", "spriteEyeCount"), kinds.at("E"));
  EXPECT_EQ(listed(playing, "spriteMouthName", "spriteMouthCount"), kinds.at("M"));
  EXPECT_EQ(listed(playing, "spriteBrick0Name", "spriteBrick0Count"), kinds.at("_"));
  EXPECT_EQ(listed(playing, "spriteBrick1Name", "spriteBrick1Count"), kinds.at("|"));
  EXPECT_GE(kinds.at("B").size(), 12u);
  // Thirteen steps through the bodies: once round and one on.
  EXPECT_EQ(playing["spriteBodyIndex"], 13 % kinds.at("B").size());
  EXPECT_EQ(playing["facebook"], settings::kCommunityPageUrl);
  EXPECT_TRUE(first.report["services"]["openedUrls"].empty());  // the bundled manifest names this build

  // The next start finds everything cached: only the manifest is asked for.
  const Start second = startGame(dir, kAfterCachedBoot, false);
  ASSERT_EQ(second.requested.size(), 1u);
  EXPECT_NE(second.requested[0].find("Update.json"), std::string::npos);
  EXPECT_EQ(second.report["playing"]["spriteBodyCount"], kinds.at("B").size());
}

TEST(BootGame, AnUnreachableRepositoryStillReachesTheMenuWithNothingListed) {
  TempDir dir;
  const Start start = startGame(dir, kAfterOfflineBoot, true, {"--content-base", "http://127.0.0.1:1/"});
  const nlohmann::json& playing = start.report["playing"];
  ASSERT_EQ(start.report["scene"], "Main");
  for (const char* count : {"spriteBodyCount", "spriteEyeCount", "spriteMouthCount", "spriteBrick0Count",
                            "spriteBrick1Count"})
    EXPECT_EQ(playing[count], 0) << count;
  EXPECT_EQ(playing["spriteBodyIndex"], 0);  // an empty list: the arrows change nothing
  EXPECT_EQ(playing["facebook"], settings::kCommunityPageUrl);
}

bool isFill(std::uint32_t rgba) {
  const int r = static_cast<int>(rgba >> 24), g = static_cast<int>((rgba >> 16) & 0xFF), b = static_cast<int>((rgba >> 8) & 0xFF);
  return g > r + 40 && g > b + 40;  // the fill is green; the empty window is dark
}

TEST(BootGame, TheBootScreenShowsTheLoadingBarGrowing) {
  const RecordingPlatform recording = makeRecordingPlatform();  // the captures are read through it
  TempDir dir;
  const GameRun run = runGame({"--headless", "--data-dir", (dir / "data").string(), "--frames", "141",
                               "--screenshot", "60:" + (dir / "intro.png").string(), "--screenshot",
                               "140:" + (dir / "loading.png").string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const Sprite intro = Sprite::fromFile(dir / "intro.png");
  const Sprite loading = Sprite::fromFile(dir / "loading.png");
  ASSERT_FALSE(intro.isPlaceholder());
  ASSERT_FALSE(loading.isPlaceholder());
  // On the 540 × 960 screen the bar's window starts at x 72 on row 665. Late in the hand-over to the
  // main scene (which cannot load before frame 143: the waits alone take that long) the bar, growing
  // by 0.1 entry a tick behind the processed entries, has grown some 16 px; during the intro the
  // window is empty.
  EXPECT_TRUE(isFill(loading.image()->pixelRgba(74, 665)));
  EXPECT_TRUE(isFill(loading.image()->pixelRgba(86, 665)));
  EXPECT_FALSE(isFill(intro.image()->pixelRgba(86, 665)));
}

}  // namespace
}  // namespace quibo::testing
