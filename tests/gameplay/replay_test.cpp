#include <cstdint>
#include <algorithm>
#include <string>
#include <type_traits>

#include "gameplay/run_fixture.h"
#include "platform/platform_context.h"
#include "replay/fnv_hash.h"
#include "replay/run_seeds.h"

namespace quibo::testing {
namespace {

class ReplayTest : public ::testing::Test {
 protected:
  /// Plays a fresh run from `seed` with taps on the given frames, and hashes the final state: the
  /// store, the controller, and where every object of the scene is and whether it is shown.
  std::uint64_t play(std::uint64_t seed, const std::vector<int>& tapFrames, int frames) {
    // A fresh platform and engine each time, as a fresh process would have.
    RecordingPlatform recording = makeRecordingPlatform();
    Engine engine;
    TapFeed taps;
    engine.addSystem(taps);
    MediaConfig config;
    config.headless = true;
    config.width = 108;
    config.height = 192;
    std::string error;
    auto media = Media::create(engine, config, error);
    registerMainScene(engine, {.serviceHub = false, .run = true, .menus = false});
    giveNextRunSeed(seed);
    startRunDirectly(engine, true);
    for (int f = 0; f < frames; ++f) {
      taps.pending = std::find(tapFrames.begin(), tapFrames.end(), f) != tapFrames.end() ? 1 : 0;
      engine.runFrame(1.0f / 60.0f);
    }
    FnvHash h;  // over the values that make up the run's state
    Playing::visitAll([&](const char*, const auto& value) {
      if constexpr (std::is_trivially_copyable_v<std::decay_t<decltype(value)>>) h.add(value);
    });
    h.add(engine.sceneName());
    h.add(engine.stats().counter("sceneLoads"));
    engine.forEachObject([&](GameObject& o) {
      h.add(o.name());
      h.add(o.tag());
      h.add(o.activeSelf());
      h.add(o.position().x);
      h.add(o.position().y);
    });
    if (const mainCam* c = engine.findComponent<mainCam>()) {
      h.add(c->heroHeight());
      h.add(c->slotHeights());
      h.add(c->explosionCount());
      h.add(c->slowMotionScale());
    }
    h.add(platform().runRandom().range(0, 1 << 30));  // the generator's position
    media.reset();
    return h.value();
  }
};

TEST_F(ReplayTest, ASeedAndTapsReplayToTheSameFinalState) {
  std::vector<int> tapFrames;
  for (int f = 30; f < 1100; f += 23 + (f % 7)) tapFrames.push_back(f);
  const std::uint64_t first = play(77, tapFrames, 1200);
  const std::uint64_t second = play(77, tapFrames, 1200);
  EXPECT_EQ(first, second);
  EXPECT_NE(play(78, tapFrames, 1200), first);  // the hash does see the run
}

}  // namespace
}  // namespace quibo::testing
