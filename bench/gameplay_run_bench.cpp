// Cost of one frame of a run played by the bot (frame tick, physics step, drawing into a 1080 × 1920
// surface with the software renderer), of one reload of the main scene, and, beside them, of a bare
// Box2D step over the same colliders, built straight on Box2D from the scene's effective boxes.
// The aim: a reload costs less than half a 60 Hz frame (8.3 ms).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "app/recording_platform.h"
#include "bare_box2d.h"
#include "gameplay/run_bot.h"
#include "gameplay/run_start.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/io/app_paths.h"
#include "platform/media/media.h"
#include "platform/media/physics.h"
#include "platform/media/render_system.h"
#include "scenes/main_scene.h"
#include "state/playing.h"
#include "replay/run_seeds.h"

namespace {

using namespace quibo;

constexpr float kFrame = 1.0f / 60.0f;

/// A headless game at phone resolution, in a run played by the bot.
struct Game {
  RecordingPlatform recording = makeRecordingPlatform();
  Engine engine;
  RunBot bot;
  std::unique_ptr<Media> media;

  Game() {
    giveNextRunSeed(7);
    engine.addSystem(bot);
    MediaConfig config;
    config.headless = true;
    config.width = 1080;
    config.height = 1920;
    std::string error;
    media = Media::create(engine, config, error);
    if (!media) std::fprintf(stderr, "no display: %s\n", error.c_str());
    registerMainScene(engine, {.serviceHub = false, .run = true, .menus = false});
    Playing::runningLevelPLAY(2);
    startRunDirectly(engine, true);
    for (int i = 0; i < 120; ++i) engine.runFrame(kFrame);  // into the run
  }
  ~Game() { media.reset(); }
};

void BM_RunFrame(benchmark::State& state) {
  Game game;
  for (auto _ : state) game.engine.runFrame(kFrame);
  state.counters["bodies"] = static_cast<double>(game.media->physics().bodyCount());
}
BENCHMARK(BM_RunFrame)->Unit(benchmark::kMillisecond);

/// The same frames without the drawing: the frame tick, the tasks and the physics step.
void BM_RunFrameWithoutDrawing(benchmark::State& state) {
  Game game;
  game.engine.removeSystem(game.media->renderer());
  for (auto _ : state) game.engine.runFrame(kFrame);
  game.engine.addSystem(game.media->renderer());
}
BENCHMARK(BM_RunFrameWithoutDrawing)->Unit(benchmark::kMillisecond);

/// One reload of the main scene for a run: the old scene goes, the new one is built, and its first
/// frame runs the controller's start-up (eight row pieces and 25 explosion pieces cloned, the bodies
/// of their colliders made). The drawing of that frame is left out: it is the cost of any frame.
void BM_ReloadMainScene(benchmark::State& state) {
  Game game;
  game.engine.removeSystem(game.media->renderer());
  for (auto _ : state) {
    Playing::mainState(GAME_STATE::GAME_PLAY);
    Playing::boolStart(false);
    game.engine.loadSceneNow("Main");
    game.engine.runFrame(kFrame);
  }
  game.engine.addSystem(game.media->renderer());
}
BENCHMARK(BM_ReloadMainScene)->Unit(benchmark::kMillisecond);

/// One fixed step of a Box2D world holding the run's effective colliders as static sensors and the
/// hero as the one dynamic body, moved each step as the game moves it.
void BM_BareBox2dStep(benchmark::State& state) {
  Game game;
  bench::BareBox2dWorld bare(game.engine);
  b2World& world = bare.world;
  b2Body* hero = bare.hero;
  float x = 0.0f;
  for (auto _ : state) {
    x = x > 2.0f ? -2.0f : x + 0.05f;
    if (hero) hero->SetTransform(b2Vec2(x, hero->GetPosition().y), 0.0f);
    world.Step(0.02f, 8, 3);
  }
  state.counters["bodies"] = static_cast<double>(world.GetBodyCount());
}
BENCHMARK(BM_BareBox2dStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
