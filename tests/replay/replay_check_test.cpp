/*
 * Plays whole runs in a headless engine with taps scripted by tick, and takes each finished run
 * from the recorder's callback as a replay document. The tests compare such documents across frame
 * durations, and pass their JSON to checkReplay whole, tampered with, or from two threads at once.
 * A run depends on its level, its seed and its taps, so these are fixed before it starts and the
 * results can be compared value by value.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/recording_platform.h"
#include "gameplay/run_start.h"
#include "platform/engine/engine.h"
#include "platform/media/media.h"
#include "replay/recorded_runs.h"
#include "replay/replay_document.h"
#include "replay/run_seeds.h"
#include "scenes/main_scene.h"
#include "simulation/replay_check.h"
#include "state/playing.h"

namespace quibo::testing {
namespace {

/// Taps on fixed ticks, as a player whose taps reach the game at those moments of game time.
class TickTaps : public EngineSystem {
 public:
  // The tick count decides, not the frame count. Tick 37 falls before 40 and is skipped, so the
  // first tap is asked for at tick 74, then at 111, 148 and so on.
  void pumpEvents(Engine& engine) override {
    const std::uint64_t tick = engine.time().tickCount();
    if (tick >= 40 && tick % 37 == 0) engine.input().scriptedTap();
  }
};

/// Plays one run at level `level` with seed `seed` on a display whose frames take `frameSeconds`
/// (a fake clock), drawing every frame, and returns its replay.
ReplayDocument recordRun(float frameSeconds, std::uint64_t seed, int level = 2) {
  RecordingPlatform recording = makeRecordingPlatform();
  std::optional<ReplayDocument> recorded;
  // The callback copies the finished run into a local, and that local also ends the frame loop
  // below. It has to be set before the run starts.
  recordedRuns().onRecorded = [&](const ReplayDocument& run, const std::string&) { recorded = run; };
  Engine engine;
  TickTaps taps;
  engine.addSystem(taps);
  MediaConfig config;
  config.headless = true;
  config.width = 108;
  config.height = 192;
  std::string error;
  auto media = Media::create(engine, config, error);
  registerMainScene(engine, {.serviceHub = false, .run = true, .menus = false});
  Playing::runningLevelPLAY(level);
  // Level and seed are handed over before startRunDirectly, so that the run begins with them.
  giveNextRunSeed(seed);
  startRunDirectly(engine, true);
  // The cap turns a run that never ends into a failed test instead of a hang. At 1/60 second a
  // frame, 200000 frames are about 55 minutes of game time.
  for (int frame = 0; frame < 200000 && !recorded; ++frame) engine.runFrame(frameSeconds);
  media.reset();
  EXPECT_TRUE(recorded) << "the run did not end";
  // The expectation above does not stop the function, so a run that did not end comes back as an
  // empty document, which the callers' own checks on ticks and taps must catch.
  return recorded.value_or(ReplayDocument{});
}

TEST(Replays, ARunPlaysTheSameOnEveryDisplayRate) {
  const ReplayDocument at60 = recordRun(1.0f / 60.0f, 4242);
  // Without these two checks, empty or tapless runs would compare as equal and prove nothing.
  ASSERT_GT(at60.ticks, 100u);
  ASSERT_FALSE(at60.taps.empty());
  // About 30, 144 and 120 frames a second, against the 60 of the reference run.
  for (float frameSeconds : {0.0333333f, 0.0069444f, 1.0f / 120.0f}) {
    const ReplayDocument other = recordRun(frameSeconds, 4242);
    EXPECT_EQ(other.ticks, at60.ticks) << frameSeconds;
    EXPECT_EQ(other.score, at60.score) << frameSeconds;
    EXPECT_EQ(other.taps, at60.taps) << frameSeconds;
    // Sizes must match before the loop indexes both lists. Comparing each hash, not just the last,
    // also catches runs that part and meet again.
    ASSERT_EQ(other.hashes.size(), at60.hashes.size()) << frameSeconds;
    for (std::size_t i = 0; i < at60.hashes.size(); ++i) EXPECT_EQ(other.hashes[i].value, at60.hashes[i].value) << frameSeconds;
  }
}

TEST(Replays, AnHonestReplayChecksAndATamperedOneIsRefusedWithItsReason) {
  const ReplayDocument honest = recordRun(1.0f / 60.0f, 99);
  // The cases below change taps[0] and erase the second tap, so the run must have them.
  ASSERT_GE(honest.taps.size(), 3u);
  const ReplayVerdict verdict = checkReplay(honest.toJson());
  EXPECT_TRUE(verdict.valid) << verdict.reason;
  EXPECT_EQ(verdict.score, honest.score);
  EXPECT_EQ(verdict.ticks, honest.ticks);
  EXPECT_EQ(verdict.hash, hashText(honest.hashes.back().value));

  // A changed tap, seed or start value sends the simulation another way, and the run decides
  // whether a hash or the length differs first; such cases list several reasons.
  struct Case {
    const char* what;
    std::function<void(ReplayDocument&)> tamper;
    std::vector<std::string> reasons;  // any of these
  };
  const std::vector<Case> cases = {
      {"score raised", [](ReplayDocument& d) { d.score += 1; }, {"score"}},
      {"a tap removed", [](ReplayDocument& d) { d.taps.erase(d.taps.begin() + 1); }, {"hash", "ticks"}},
      {"a tap moved by a tick", [](ReplayDocument& d) { d.taps[0] += 1; }, {"hash", "ticks"}},
      {"another seed", [](ReplayDocument& d) { d.runSeed += 1; }, {"hash", "ticks"}},
      {"more lives at the start", [](ReplayDocument& d) {
         for (auto& [name, value] : d.start)
           if (name == "intHealth") value += 5;
       }, {"hash", "ticks", "score"}},
      {"another build's rules", [](ReplayDocument& d) { d.rules = "0123456789abcdef"; }, {"rules"}},
      {"longer than an hour", [](ReplayDocument& d) {
         // At 60 ticks a second an hour is 216000 ticks, so this is 216001. The last hash moves to
         // the same tick, which keeps the document consistent and leaves its length as the reason
         // for refusal.
         d.ticks = 60ull * 60 * 60 + 1;
         d.hashes.back().tick = d.ticks;
       }, {"ticks"}},
      {"a run that never starts playing", [](ReplayDocument& d) {
         for (auto& [name, value] : d.start)
           if (name == "mainState") value = 0;
       }, {"malformed"}},
  };
  for (const Case& c : cases) {
    // Each case starts from a new copy, so that changes do not add up.
    ReplayDocument tampered = honest;
    c.tamper(tampered);
    const ReplayVerdict v = checkReplay(tampered.toJson());
    EXPECT_FALSE(v.valid) << c.what;
    EXPECT_NE(std::find(c.reasons.begin(), c.reasons.end(), v.reason), c.reasons.end()) << c.what << ": " << v.reason;
  }

  // Texts that toJson does not write. An unknown version is refused as "format"; an empty text,
  // taps of the wrong type and a top-level array are "malformed".
  for (const auto& [text, reason] : std::vector<std::pair<std::string, std::string>>{
           {"", "malformed"},
           {"{\"format\": \"quibo-replay\", \"version\": 2}", "format"},
           {"{\"format\": \"quibo-replay\", \"version\": 1, \"taps\": \"x\"}", "malformed"},
           {"[1, 2, 3]", "malformed"}}) {
    const ReplayVerdict v = checkReplay(text);
    EXPECT_FALSE(v.valid);
    EXPECT_EQ(v.reason, reason) << text;
  }
}

TEST(Replays, TwoThreadsCheckingAtOnceFindWhatEachFindsAlone) {
  // The runs differ in seed and level, so state leaking from one check into the other would change
  // a hash or a score.
  const std::string first = recordRun(1.0f / 60.0f, 7, 1).toJson();
  const std::string second = recordRun(1.0f / 60.0f, 8, 5).toJson();
  const ReplayVerdict alone1 = checkReplay(first);
  const ReplayVerdict alone2 = checkReplay(second);
  ASSERT_TRUE(alone1.valid && alone2.valid) << alone1.reason << " " << alone2.reason;
  ReplayVerdict together1, together2;
  std::thread a([&] {
    // Three rounds make it likelier that the checks overlap. Each thread writes only its own
    // verdict, which is read after the join.
    for (int i = 0; i < 3; ++i) together1 = checkReplay(first);
  });
  std::thread b([&] {
    for (int i = 0; i < 3; ++i) together2 = checkReplay(second);
  });
  a.join();
  b.join();
  EXPECT_TRUE(together1.valid);
  EXPECT_TRUE(together2.valid);
  EXPECT_EQ(together1.hash, alone1.hash);
  EXPECT_EQ(together2.hash, alone2.hash);
  EXPECT_EQ(together1.score, alone1.score);
  EXPECT_EQ(together2.score, alone2.score);
}

}  // namespace
}  // namespace quibo::testing
