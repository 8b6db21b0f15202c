#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <utility>
#include <string>

#include "app/recording_platform.h"
#include "gameplay/leaderboard.h"
#include "gameplay/letsup.h"
#include "gameplay/main_cam.h"
#include "gameplay/main_play.h"
#include "gameplay/run_start.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/media/media.h"
#include "platform/media/sprite_renderer.h"
#include "platform/platform_context.h"
#include "scenes/main_scene.h"
#include "state/playing.h"
#include "replay/run_seeds.h"

namespace quibo::testing {

/// Taps on the frames it is told to, as the player would.
class TapFeed : public EngineSystem {
 public:
  int pending = 0;
  void pumpEvents(Engine& engine) override {
    if (pending <= 0) return;
    --pending;
    engine.input().scriptedTap();
  }
};

/// Puts the controller's run at a height, or its ring in a layout, without climbing there.
struct MainCamProbe {
  static void setHeroHeight(mainCam& c, int height) { c.runningLevel = height; }
  static void setSlotHeight(mainCam& c, int slot, int height) { c.intRunningIndex[static_cast<std::size_t>(slot)] = height; }
  static void setRing(mainCam& c, std::array<int, mainCam::kSlots> heights, int bottomSlot, int topSlot) {
    c.intRunningIndex = heights;
    c.bottomGroundIndex = bottomSlot;
    c.topGroundIndex = topSlot;
  }
};

/// A headless engine with the real media systems (renderer, Box2D contacts, audio counting) and the
/// run's part of the main scene, on a fresh recording platform (so a fresh game state store) with a
/// seeded random generator.
class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    giveNextRunSeed(20261222);
    services.games->signedIn = true;
    engine.addSystem(taps);
    MediaConfig config;
    config.headless = true;
    // A small surface keeps the software renderer cheap; the world is laid out in units, not pixels.
    config.width = 108;
    config.height = 192;
    std::string error;
    media = Media::create(engine, config, error);
    ASSERT_TRUE(media) << error;
    registerMainScene(engine, {.serviceHub = false, .run = true, .menus = false});
  }
  void TearDown() override {
    media.reset();
    engine.time().setTimeScale(1.0f);
  }

  /// Starts a run at difficulty `level` with `health` spare lives and runs its first frame (the
  /// controller's start-up and the hero shown).
  void startRun(int health = 0, int level = 0) {
    Playing::runningLevelPLAY(level);
    startRunDirectly(engine, true);
    Playing::intHealth(health);
    frame();
  }

  void frame(int count = 1) {
    for (int i = 0; i < count; ++i) engine.runFrame(1.0f / 60.0f);
  }
  /// Taps on the next frame and runs it.
  void tap() {
    taps.pending = 1;
    frame();
  }

  /// Runs frames until the hero stands again (GAME_PLAY); how many it took, or -1.
  int untilStanding(int limit = 120) {
    for (int i = 1; i <= limit; ++i) {
      frame();
      if (Playing::mainState() == GAME_STATE::GAME_PLAY) return i;
    }
    return -1;
  }

  mainCam& cam() { return *engine.findComponent<mainCam>(); }
  /// The controller's height, and the height of the row in ring slot `slot`, set directly.
  void setHeroHeight(int height) { MainCamProbe::setHeroHeight(cam(), height); }
  void setSlotHeight(int slot, int height) { MainCamProbe::setSlotHeight(cam(), slot, height); }
  mainPlay& hero() { return *engine.findComponent<mainPlay>(); }
  GameObject& heroObject() { return *cam().mainPlay; }
  GAME_STATE state() const { return Playing::mainState(); }
  Letsup& piece(int side, int slot) { return *cam().rowPiece(side, slot); }
  /// The side of the hero's row whose piece lies under the hero, and the cell there nearest the hero.
  std::pair<int, int> cellUnderHero() {
    const float x = heroObject().position().x;
    for (int side = 0; side < 2; ++side) {
      Letsup& p = piece(side, cam().heroSlot());
      for (int c = 0; c < Letsup::kCells; ++c)
        if (std::fabs(p.Cell[c]->position().x - x) <= 0.255f) return {side, c};
    }
    return {-1, -1};
  }
  /// Places a bomb (d = 0) or a fruit (d = 19) in cell `k` through randomFruit with scripted draws.
  GameObject& placeItem(Letsup& p, bool bomb, int k) {
    if (bomb) platform().runRandom().script({0, k, 0, 0});
    else platform().runRandom().script({19, k, 0, 0});
    p.randomFruit();
    return *p.fruit[k];
  }
  /// The next `wraps` pieces that wrap around come back intact and empty (refill draw 2: items;
  /// randomFruit draw 12: nothing); clearScript() ends it.
  void refillEmpty(int wraps = 60) {
    for (int i = 0; i < wraps; ++i) platform().runRandom().script({2, 12});
  }
  int visibleMarkers() {
    int n = 0;
    for (GameObject* m : cam().BOOM) n += m->activeSelf() ? 1 : 0;
    return n;
  }

  RecordingPlatform recording = makeRecordingPlatform();
  RecordingServices& services = recording.services;  // the games service records each score the run reports
  Engine engine;
  TapFeed taps;
  std::unique_ptr<Media> media;
};

}  // namespace quibo::testing
