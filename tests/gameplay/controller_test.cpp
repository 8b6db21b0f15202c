#include "gameplay/run_fixture.h"
#include "gameplay/run_stats.h"
#include "platform/platform_context.h"

namespace quibo::testing {
namespace {

using S = GAME_STATE;

TEST_F(RunTest, MenuModeShowsOnlyTheLowestRowAndDoesNothing) {
  Playing::boolStart(true);
  Playing::mainState(S::GAME_INIT);
  engine.loadSceneNow("Main");
  frame(30);
  EXPECT_FALSE(heroObject().activeSelf());
  for (int slot = 0; slot < 4; ++slot)
    for (int side = 0; side < 2; ++side) EXPECT_EQ(cam().rowObject(side, slot)->activeSelf(), slot == 0);
  EXPECT_EQ(cam().rowObject(0, 0)->position().x, 0.0f);  // the frame step does nothing in GAME_INIT
  EXPECT_EQ(visibleMarkers(), 0);
  EXPECT_EQ(engine.stats().sounds().count("music"), 0u);
}

TEST_F(RunTest, TapsAreReadOnlyInPlay) {
  startRun();
  EXPECT_TRUE(heroObject().activeSelf());
  tap();
  EXPECT_EQ(state(), S::GAME_UP);
  EXPECT_EQ(cam().heroHeight(), 1);
  EXPECT_EQ(hero().runningLevel, 1);
  tap();  // during the jump
  EXPECT_EQ(cam().heroHeight(), 1);
  ASSERT_GT(untilStanding(), 0);
  // A tap in any other state changes nothing: the fall still takes the hero one row down.
  for (const auto& [busy, change] : {std::pair{S::GAME_BACK, 0}, std::pair{S::GAME_WATER, 0}, std::pair{S::GAME_DOWN, -1}}) {
    Playing::mainState(busy);
    const int level = cam().heroHeight();
    tap();
    EXPECT_EQ(cam().heroHeight(), level + change) << gameStateName(busy);
    Playing::mainState(S::GAME_PLAY);
  }
}

TEST_F(RunTest, RingMovesNoRowAtHeightOneAndCompletesARiseBeforeTheNextJump) {
  startRun();
  const float H = cam().rowHeight();
  tap();
  ASSERT_GT(untilStanding(), 0);
  frame(40);  // the camera arrives too
  EXPECT_EQ(cam().cameraMove(), S::GAME_PLAY);
  EXPECT_EQ(cam().bottomSlot(), 0);
  EXPECT_EQ(cam().slotHeights(), (std::array<int, 4>{0, 1, 2, 3}));

  tap();
  ASSERT_GT(untilStanding(), 0);
  ASSERT_EQ(cam().cameraMove(), S::GAME_UP);  // the hero stands, the camera still rises
  tap();
  // The rise to height 2 was completed first: camera snapped to row 2 and the lowest row moved up.
  EXPECT_EQ(cam().heroHeight(), 3);
  EXPECT_EQ(cam().slotHeights(), (std::array<int, 4>{4, 1, 2, 3}));
  EXPECT_EQ(cam().bottomSlot(), 1);
  EXPECT_EQ(cam().topSlot(), 0);
  EXPECT_FLOAT_EQ(cam().rowObject(0, 0)->position().y, 4.0f * H);
  EXPECT_GT(cam().gameObject().position().y, 2.0f * H - 0.01f);
}

TEST_F(RunTest, FallIntoTheWaterReloadsInMenuMode2_1689sLater) {
  startRun();
  Playing::myScore(0);
  const auto [side, cell] = cellUnderHero();
  ASSERT_GE(side, 0);
  piece(side, 0).setHide(cell, 0);
  frame(2);  // the hole marker's contact, then the fall's set-up
  ASSERT_EQ(state(), S::GAME_WATER);
  EXPECT_EQ(engine.stats().sounds().at("water"), 1);
  const float y = heroObject().position().y;
  frame();
  EXPECT_NEAR(heroObject().position().y, y - 8.0f * 3.68f / 60.0f, 1e-4f);
  while (state() == S::GAME_WATER) frame();
  EXPECT_LT(heroObject().position().y, cam().screenLimit().y);
  frame();  // GAME_OVER: the ending and the splash at the hero's x
  ASSERT_EQ(state(), S::GAME_RESTART);
  EXPECT_TRUE(cam().animateHide->activeSelf());
  EXPECT_TRUE(cam().upWater->activeSelf());
  EXPECT_FLOAT_EQ(cam().upWater->position().x, heroObject().position().x);

  const double lostAt = engine.time().time();
  const auto loads = engine.stats().counter("sceneLoads");
  while (engine.stats().counter("sceneLoads") == loads) frame();
  EXPECT_GE(engine.time().time() - lostAt, 2.1689);
  EXPECT_LT(engine.time().time() - lostAt, 2.1689 + 2.0 / 60.0);
  EXPECT_TRUE(Playing::boolStart());
  EXPECT_EQ(state(), S::GAME_INIT);
  EXPECT_EQ(engine.stats().counter(stats::kRunsEnded), 1);
  EXPECT_TRUE(services.games->scoreReports().empty());  // a score of 0 is not reported
  frame();
  EXPECT_FALSE(heroObject().activeSelf());  // the new scene came up in menu mode
}

TEST_F(RunTest, TheEndOfARunReportsOnlyAScoreAboveZeroOfASignedInPlayer) {
  struct Case {
    int score;
    bool signedIn;
    bool reported;
  };
  for (const Case c : {Case{3, true, true}, Case{3, false, false}, Case{0, true, false}}) {
    services.games->signedIn = c.signedIn;
    const std::size_t before = services.games->scoreReports().size();
    startRun();
    Playing::myScore(c.score);
    Playing::mainState(S::GAME_OVER);
    frame(140);
    ASSERT_EQ(state(), S::GAME_INIT);
    const auto& reports = services.games->scoreReports();
    ASSERT_EQ(reports.size() - before, c.reported ? 1u : 0u) << c.score << " " << c.signedIn;
    if (c.reported) {
      EXPECT_EQ(reports.back().score, 3);
      EXPECT_EQ(reports.back().leaderboard, ServiceIds::leaderboard_quibo);
    }
  }
}

TEST_F(RunTest, EachBombHidesTheMarkerOfTheLivesLeftAndTheLastEndsTheRun) {
  struct Case {
    int health;
    std::vector<int> markersAfterEachBomb;  // the run ends after the last bomb
  };
  for (const Case& c : {Case{0, {0}}, Case{2, {2, 1, 0}}, Case{30, {25, 25, 25}}}) {
    startRun(0);
    Playing::intHealth(c.health);
    engine.loadSceneNow("Main");  // the markers are shown at start-up
    frame();
    EXPECT_EQ(visibleMarkers(), std::min(c.health + 1, 25));
    for (std::size_t bomb = 0; bomb < c.markersAfterEachBomb.size(); ++bomb) {
      const auto [side, cell] = cellUnderHero();
      hero().contact(placeItem(piece(side, 0), true, cell));
      EXPECT_EQ(visibleMarkers(), c.markersAfterEachBomb[bomb]) << c.health << " bomb " << bomb;
      const bool last = bomb + 1 == c.markersAfterEachBomb.size();
      EXPECT_EQ(state() == S::GAME_OVER, last && c.health == static_cast<int>(bomb)) << c.health;  // no spare life left
      frame();
    }
    EXPECT_EQ(Playing::intHealth(), std::max(c.health - static_cast<int>(c.markersAfterEachBomb.size()), 0));
  }
}

TEST_F(RunTest, SlowMotionAfterABombAtHeightNineReturnsToExactlyOneOnThe56thTick) {
  startRun(5);
  setHeroHeight(9);
  cam().dropBrick(Debris::Explosion, {0.0f, 0.0f});
  frame();  // this tick starts the slow motion
  EXPECT_FLOAT_EQ(cam().slowMotionScale(), 0.068f);
  int ticks = 0;
  while (cam().slowMotion() && ticks < 100) {
    frame();
    ++ticks;
    if (cam().slowMotion()) {
      EXPECT_LT(engine.time().timeScale(), 1.0f);
    }
  }
  EXPECT_EQ(ticks, 56);
  frame();  // a time scale set in a tick applies from the next frame
  EXPECT_EQ(engine.time().timeScale(), 1.0f);

  setHeroHeight(2);
  cam().dropBrick(Debris::Explosion, {0.0f, 0.0f});
  for (int i = 0; i < 4; ++i) {
    frame();
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
  }
}

TEST_F(RunTest, RowTestRunsFromHeightThreeAndSweepsWhatCrossedTheHeroInOneFrame) {
  struct Case {
    int height;
    int levelWindow;
    float fruitAhead;  // how far right of the hero the fruit starts
    int scored;
  };
  // At 68 units per second a fruit moves 1.13 in a frame: it is in front of the hero before the tick
  // and behind it after, and the sweep still finds it.
  for (const Case c : {Case{2, 0, 0.05f, 0}, Case{3, 0, 0.05f, 1}, Case{20, 4, 0.5f, 1}}) {
    startRun();
    hero().setContactDetection(false);  // only the row test may take it
    frame();
    setHeroHeight(c.height);
    setSlotHeight(0, c.height);
    Playing::levelPLAY(c.levelWindow);
    const float x = heroObject().position().x + c.fruitAhead;
    int side = -1, cell = -1;
    for (int s = 0; s < 2 && side < 0; ++s)
      for (int k = 0; k < 12; ++k)
        if (std::fabs(piece(s, 0).Cell[k]->position().x - x) < 0.26f) side = s, cell = k;
    ASSERT_GE(side, 0);
    placeItem(piece(side, 0), false, cell);
    // Put the fruit exactly `fruitAhead` in front of the hero and let the piece record it.
    Letsup& p = piece(side, 0);
    p.fruit[cell]->setPosition({x, p.fruit[cell]->position().y});
    p.arrayPosFruit = x;
    frame();
    EXPECT_EQ(cam().rowSpeed(0), c.height == 20 ? 68.0f : 1.68f + 3.0f * static_cast<float>(c.height));
    EXPECT_EQ(Playing::myScore(), c.scored) << "height " << c.height;
    Playing::myScore(0);
  }
}

/// Puts the hero at height 3 on ring slot 0 with its contacts off, so that only the row test acts.
void standAtHeightThree(mainCam& c, mainPlay& h) {
  h.setContactDetection(false);
  MainCamProbe::setHeroHeight(c, 3);
  MainCamProbe::setSlotHeight(c, 0, 3);
}

TEST_F(RunTest, ABombFoundByTheRowTestCostsALifeOrEndsTheRunWithAnExplosion) {
  for (const int health : {1, 0}) {
    startRun(health);
    standAtHeightThree(cam(), hero());
    const auto [side, cell] = cellUnderHero();
    Letsup& p = piece(side, 0);
    GameObject& bomb = placeItem(p, true, cell);
    // Just in front of the hero: the row (10.68 units per second) carries it past within a frame.
    bomb.setPosition({heroObject().position().x + 0.1f, bomb.position().y});
    if (health == 0) platform().runRandom().script({1});  // the explosion of size class 1 draws once
    frame();
    EXPECT_FALSE(platform().runRandom().hasScriptedDraws());
    EXPECT_EQ(Playing::intHealth(), 0);
    EXPECT_FALSE(p.boolBoom);
    int destroyed = 0;
    for (GameObject* b : p.brick) destroyed += b->activeSelf() ? 0 : 1;
    // Only the explosion that ends the run blows bricks away.
    EXPECT_EQ(destroyed, health == 0 ? 1 : 0);
    EXPECT_EQ(state(), health == 0 ? S::GAME_OVER : S::GAME_PLAY);
    EXPECT_EQ(heroObject().activeSelf(), health != 0);
  }
}

TEST_F(RunTest, AHoleFoundByTheRowTestDropsTheHeroOneRowAndTheRingFollows) {
  startRun();
  standAtHeightThree(cam(), hero());
  MainCamProbe::setRing(cam(), {3, 4, 5, 2}, 3, 2);  // the ring as it stands at height 3 with slot 0 its row
  const auto [side, cell] = cellUnderHero();
  Letsup& p = piece(side, 0);
  p.setHide(cell, 3);
  // Both pieces of the row shifted so that the hole's middle marker is just in front of the hero.
  const float shift = heroObject().position().x + 0.1f - p.down[3 * cell + 1]->position().x;
  for (int s = 0; s < 2; ++s) {
    GameObject& o = *cam().rowObject(s, 0);
    o.setPosition({o.position().x + shift, o.position().y});
  }
  frame();
  EXPECT_EQ(state(), S::GAME_DOWN);
  EXPECT_EQ(cam().heroHeight(), 2);
  EXPECT_EQ(cam().heroSlot(), 3);
  EXPECT_EQ(cam().slotHeights()[2], 1);  // the highest row went to the bottom
  EXPECT_FALSE(hero().contactDetection());
  ASSERT_GT(untilStanding(), 0);
  EXPECT_TRUE(hero().contactDetection());
  EXPECT_NEAR(heroObject().position().y, cam().rowObject(0, 3)->position().y + cam().standingHeight(), 1e-4f);
}

TEST_F(RunTest, AWallMetWhileJumpingLandsTheHeroAndPushesItBack) {
  startRun();
  tap();
  ASSERT_EQ(state(), S::GAME_UP);
  Letsup& above = piece(0, 1);
  platform().runRandom().script({10, 3, 0, 0});  // d = 10 a wall, in cell 3, no further item
  above.randomFruit();
  hero().contact(*above.wall[3]);
  EXPECT_TRUE(Playing::boolDROP());
  EXPECT_EQ(state(), S::GAME_UP);
  const float x = heroObject().position().x;
  frame();
  EXPECT_FALSE(Playing::boolDROP());
  EXPECT_EQ(state(), S::GAME_PLAY);
  EXPECT_FLOAT_EQ(heroObject().position().y, cam().heroTarget().y);
  EXPECT_TRUE(cam().cameraMove() == S::GAME_PLAY);  // the rise was completed
  EXPECT_FLOAT_EQ(cam().pushBackEnd(), x - 2.0f * cam().heroSize());
  frame(60);
  EXPECT_FLOAT_EQ(heroObject().position().x, cam().pushBackEnd());

  // Near the left limit the same push-back loses the run.
  tap();
  heroObject().setPosition({cam().screenLimit().x + 0.05f, heroObject().position().y});
  Playing::boolDROP(true);
  frame();
  EXPECT_EQ(state(), S::GAME_OVER);
}

TEST_F(RunTest, AWallStopDuringAFallRestoresContactsAndEndsTheFall) {
  struct Case {
    int from;        // height at which the fall starts
    GAME_STATE met;  // what a hole under the hero does afterwards
  };
  // Below height 3 only contacts act: a hero left untouchable would walk over every hole.
  for (const Case c : {Case{1, S::GAME_WATER}, Case{2, S::GAME_DOWN}, Case{3, S::GAME_DOWN}}) {
    startRun();
    for (int i = 0; i < c.from; ++i) {
      tap();
      ASSERT_GT(untilStanding(), 0);
    }
    frame(40);  // the camera arrives
    // A hole and a wall met in one step: the hole starts the fall, the wall cuts it short.
    Playing::mainState(S::GAME_DOWN);
    Playing::boolDROP(true);
    frame(2);
    ASSERT_EQ(state(), S::GAME_PLAY) << "from " << c.from;
    ASSERT_EQ(cam().heroHeight(), c.from - 1);
    EXPECT_TRUE(hero().contactDetection()) << "from " << c.from;
    // The push-back ends on an empty row.
    for (int side = 0; side < 2; ++side) piece(side, cam().heroSlot()).setShow();
    refillEmpty();
    frame(60);
    platform().runRandom().clearScript();

    const auto [side, cell] = cellUnderHero();
    ASSERT_GE(side, 0);
    piece(side, cam().heroSlot()).setHide(cell, cam().heroHeight());
    frame(3);  // the marker's contact, then a fresh fall's set-up one row further down
    EXPECT_EQ(state(), c.met) << "from " << c.from << ": " << gameStateName(state());
    if (c.met == S::GAME_DOWN) {
      EXPECT_EQ(cam().heroHeight(), c.from - 2) << "from " << c.from;
    }
  }
}

TEST_F(RunTest, The26thExplosionShowsNoPieceButStillSoundsAndSlowsTime) {
  startRun(30);
  for (int i = 0; i < 26; ++i) cam().dropBrick(Debris::Explosion, {0.0f, 0.0f});
  int inFlight = 0;
  for (int i = 0; i < mainCam::kPool; ++i) inFlight += cam().explosionPiece(i)->activeSelf() ? 1 : 0;
  EXPECT_EQ(inFlight, 25);
  EXPECT_EQ(cam().explosionCount(), 26);
  EXPECT_TRUE(Playing::boolBOOM());
  frame();
  EXPECT_EQ(engine.stats().sounds().at("boom"), 26);
  frame(125);  // destroyed after 2 s, and dropped from the moving set
  for (int i = 0; i < mainCam::kPool; ++i) EXPECT_FALSE(cam().explosionMoving(i));
}

}  // namespace
}  // namespace quibo::testing
