/*
 * Checks the row pieces through the fixture's headless engine: how holes are cut, items placed,
 * bricks knocked out or blasted, and pieces refilled when they wrap around. Tests call methods on
 * a piece directly, or reach them through hero contacts, a tapped jump or the controller, then
 * compare the piece's flags with what its objects show. Random choices are fixed by scripting
 * draws in the order they will be consumed, so one draw too many or too few shifts everything
 * after it. startRun has to come before a piece is used.
 */
#include <set>

#include "gameplay/run_fixture.h"
#include "platform/platform_context.h"

namespace quibo::testing {
namespace {

using S = GAME_STATE;

// Three floor positions make a cell, so positions 15, 16 and 17 all fold into cell 5. A lowest-row
// hole with only two open positions still reports its cell.
std::set<int> holeCells(const Letsup& p) {
  std::set<int> cells;
  for (int i = 0; i < Letsup::kBricks; ++i)
    if (p.arrayDown[i]) cells.insert(i / 3);
  return cells;
}

// Counts hidden bricks whatever hid them, so a piece that already has a hole would add that hole's
// bricks to the result.
int destroyedBricks(const Letsup& p) {
  int n = 0;
  for (GameObject* b : p.brick) n += b->activeSelf() ? 0 : 1;
  return n;
}

TEST_F(RunTest, LowestRowHolesAreTwoPositionsWideOthersThree) {
  startRun();
  Letsup& p = piece(0, 0);
  // Cell 5 covers positions 15 to 17. At height 0 all three bricks go, but 15 stays floor, so only
  // 16 and 17 can be fallen through.
  p.setHide(5, 0);
  EXPECT_FALSE(p.arrayDown[15]);
  EXPECT_TRUE(p.arrayDown[16] && p.arrayDown[17]);
  EXPECT_FALSE(p.down[15]->activeSelf());
  for (int b = 15; b < 18; ++b) EXPECT_FALSE(p.brick[b]->activeSelf());
  // The second argument sets the width, not the slot the piece came from: this same piece gets a
  // full three-position hole at 2.
  p.setHide(7, 2);
  EXPECT_TRUE(p.arrayDown[21] && p.arrayDown[22] && p.arrayDown[23]);
  EXPECT_EQ(p.intHide, 7);
}

TEST_F(RunTest, RandomFruitKeepsItemsOutOfTheLastHole) {
  startRun();
  Letsup& p = piece(0, 1);
  struct Case {
    int hole;
    std::vector<int> draws;
    bool item, wall;
  };
  for (const Case& c : {Case{5, {0, 5}, false, false},            // a bomb drawn into the hole: nothing
                        Case{5, {19, 5}, false, false},           // a fruit drawn into the hole: nothing
                        Case{5, {10, 5, 0, 0}, false, true},      // a wall may stand there
                        Case{10, {10}, false, false},             // d = 10 equals the hole: nothing at all
                        Case{10, {11, 2, 0, 5, 7}, true, true}}) {  // d = 11: a wall, then a bomb in cell 7
    p.setShow();
    p.setHide(c.hole, 1);
    // A case that places nothing can leave its padding zeros queued, and they would be taken as
    // the next case's first draw.
    platform().runRandom().clearScript();
    for (int d : c.draws) platform().runRandom().script({d});
    platform().runRandom().script({0, 0});
    p.randomFruit();
    EXPECT_EQ(p.boolBoom || p.boolFruit, c.item) << c.draws[0];
    EXPECT_EQ(p.boolWall, c.wall) << c.draws[0];
    EXPECT_FALSE(p.fruit[c.hole]->activeSelf());
  }
}

TEST_F(RunTest, AFoundBombIsHiddenButStaysArmedUntilDisarmed) {
  startRun();
  Letsup& p = piece(0, 0);
  GameObject& bomb = placeItem(p, true, 4);
  // The stored item position is set by hand, 0.1 away from the x tested below, so no frames are
  // needed to bring the two together.
  p.arrayPosFruit = bomb.position().x + 0.1f;
  EXPECT_EQ(p.CheckOnRow(bomb.position().x), RowResult::Bomb);
  EXPECT_FALSE(bomb.activeSelf());
  EXPECT_TRUE(p.boolBoom);
  platform().runRandom().script({1});
  EXPECT_EQ(p.setBoomPos(bomb.position().x, 0.43f, 1), 1);  // the explosion disarms it
  EXPECT_FALSE(p.boolBoom);
  EXPECT_EQ(destroyedBricks(p), 1);
  EXPECT_EQ(p.setBoomPos(bomb.position().x, 0.43f, 2), 0);  // nothing armed any more: nothing changes
  EXPECT_EQ(destroyedBricks(p), 1);
}

TEST_F(RunTest, SetBrickOffFindsEveryPositionButTheLast) {
  startRun();
  Letsup& p = piece(0, 0);
  for (int pos = 0; pos < Letsup::kBricks; ++pos) {
    p.setShow();
    p.setBrickOFF(p.brick[pos]->position());
    // The pass before left intBrick at 37, so the -1 read here is a new result and not a value
    // left standing.
    if (pos == 38) {
      EXPECT_EQ(p.intBrick, -1);
      EXPECT_FALSE(p.boolDown);
      EXPECT_EQ(p.idxTMP, 9);  // gave up after nine steps
    } else {
      EXPECT_EQ(p.intBrick, pos);
      EXPECT_TRUE(p.arrayDownOFF[pos]);
    }
  }
}

TEST_F(RunTest, KnockedOutBricksBecomeHolesOnSetBrickOnButTheRowTestSkipsTheLast) {
  startRun();
  Letsup& p = piece(0, 0);
  p.setBrickOFF(p.brick[10]->position());
  p.setBrickOFF(p.brick[20]->position());
  EXPECT_FALSE(p.arrayDown[20]);
  // With false the brick knocked out last, 20, is held back while 10 becomes a hole. Passing true
  // converts 20 as well.
  p.setBrickON(false);
  EXPECT_TRUE(p.arrayDown[10]);
  EXPECT_FALSE(p.arrayDown[20]);
  p.setBrickON(true);
  EXPECT_TRUE(p.arrayDown[20] && p.down[20]->activeSelf());
  const float x = p.down[20]->position().x;
  // Position 20 is now an open hole only 0.05 from the tested x, yet the row test reports nothing,
  // because it was the last one knocked out.
  p.arrayPosDown[20] = x + 0.05f;
  EXPECT_EQ(p.CheckOnRow(x), RowResult::Nothing);
}

TEST_F(RunTest, JumpingHeroKnocksOutTheBrickItHitsOnlyWhileRising) {
  startRun();
  Letsup& p = piece(0, 1);
  for (const auto& [st, knocked] : {std::pair{S::GAME_PLAY, false}, std::pair{S::GAME_DOWN, false}, std::pair{S::GAME_UP, true}}) {
    p.setShow();
    Playing::mainState(st);
    hero().contact(*p.brick[19]);
    EXPECT_EQ(!p.brick[19]->activeSelf(), knocked) << gameStateName(st);
    EXPECT_EQ(p.intBrick, knocked ? 19 : -1);
  }
}

/// The falling bricks shown so far (they live 1 s): one for each brick knocked out of a row.
int fallingBricks(mainCam& c) {
  int n = 0;
  for (const auto& child : c.world->children()) n += child->name() == "WallBrick" ? 1 : 0;
  return n;
}

// A gap of 0.72 spans about 4.2 bricks of 0.17, so the count is four or five depending on how the
// edges line up. The wait frames vary that alignment, and the windows and heights vary the speed,
// starting from 1.68 + 3 = 4.68.
TEST_F(RunTest, AJumpKnocksOutOnlyTheBricksItsTopEdgeMeetsAGapAboutTheHerosWidth) {
  struct Case {
    int levelWindow, rowHeight;  // the row above runs at speedLevel[window] + 3 x height, at most 68
    int waitFrames;              // where along the row the jump starts
  };
  // The hero is 0.72 wide and a floor brick 0.17: four or five bricks make its gap, at any row speed.
  for (const Case c : {Case{0, 1, 0}, Case{0, 1, 7}, Case{3, 1, 3}, Case{6, 1, 0}, Case{6, 1, 5}, Case{8, 1, 2},
                       Case{9, 6, 0}, Case{9, 6, 4}}) {
    Playing::levelPLAY(c.levelWindow);
    startRun();
    setSlotHeight(1, c.rowHeight);
    // Pieces that wrap during the jump must come back whole, since a random hole or item could
    // change how many bricks are there to hit.
    refillEmpty();
    for (int side = 0; side < 2; ++side) piece(side, 1).setShow();
    frame(c.waitFrames);
    tap();
    ASSERT_GT(untilStanding(), 0);
    // Most of the 60 scripted refills are normally still queued here and would steer the next
    // case's draws.
    platform().runRandom().clearScript();
    const int knocked = fallingBricks(cam());
    EXPECT_GE(knocked, 4) << "row speed " << cam().rowSpeed(1) << " wait " << c.waitFrames;
    EXPECT_LE(knocked, 5) << "row speed " << cam().rowSpeed(1) << " wait " << c.waitFrames;
  }
  Playing::levelPLAY(0);
}

TEST_F(RunTest, ABombByContactDestroysBricksBySizeClass) {
  struct Case {
    int height;
    std::vector<int> draws;  // setBoomPos's own draws
    int destroyed;
    bool blackened;          // the brick left of the first in reach shows the burnt picture
  };
  // The reach is the hero's width / 1.68 = 0.43: five floor positions around the bomb.
  for (const Case& c : {Case{2, {}, 0, true}, Case{3, {1}, 1, true}, Case{6, {1, 1, 1, 1}, 5, true},
                        Case{6, {12}, 2, true}}) {
    startRun(3);
    hero().runningLevel = c.height;
    Letsup& p = piece(0, 0);
    GameObject& bomb = placeItem(p, true, 6);
    // Queued after placeItem has used its own four draws, so the explosion reads these first.
    for (int d : c.draws) platform().runRandom().script({d});
    hero().contact(bomb);
    EXPECT_EQ(destroyedBricks(p), c.destroyed) << "height " << c.height;
    int burnt = 0;
    for (GameObject* b : p.brick) burnt += b->getComponent<SpriteRenderer>()->sprite == p.smokeSprite ? 1 : 0;
    EXPECT_GE(burnt, c.blackened ? 1 : 0);
    // An empty queue shows that the explosion took exactly the draws listed for its class.
    EXPECT_FALSE(platform().runRandom().hasScriptedDraws());
    EXPECT_EQ(Playing::intHealth(), 2);
  }
}

TEST_F(RunTest, ContactsByTag) {
  startRun();
  Letsup& p = piece(0, 0);
  GameObject& fruit = placeItem(p, false, 3);
  hero().contact(fruit);
  EXPECT_EQ(Playing::myScore(), 1);
  EXPECT_FALSE(p.boolFruit);  // disarmed: the row test cannot score it again
  EXPECT_EQ(engine.stats().sounds().at("score"), 1);

  platform().runRandom().script({10, 2, 0, 0});
  p.randomFruit();
  hero().contact(*p.wall[2]);
  EXPECT_EQ(state(), S::GAME_BACK);
  EXPECT_FALSE(p.boolWall);

  Playing::mainState(S::GAME_PLAY);
  // Cell 8 covers positions 24 to 26, so the contact below is with the middle of the hole.
  p.setHide(8, 1);
  hero().contact(*p.down[25]);
  EXPECT_EQ(state(), S::GAME_DOWN);

  Playing::mainState(S::GAME_INIT);  // no run: every contact is ignored
  hero().contact(*engine.find("Water"));
  EXPECT_EQ(state(), S::GAME_INIT);
  Playing::mainState(S::GAME_PLAY);
  hero().contact(*engine.find("Water"));
  EXPECT_EQ(state(), S::GAME_OVER);
  EXPECT_FALSE(heroObject().activeSelf());
}

TEST_F(RunTest, TwoWallBricksWithin0_268sPlayTheCrashOnce) {
  startRun();
  frame(20);  // timeBrickDown rises to 0.3
  cam().dropBrick(Debris::WallBrick, {0.0f, 0.0f});
  // Five frames are about 0.083 s, well inside the 0.268 s during which a second crash stays
  // silent.
  frame(5);
  cam().dropBrick(Debris::WallBrick, {0.0f, 0.0f});
  frame();
  EXPECT_EQ(engine.stats().sounds().at("wall"), 1);
}

TEST_F(RunTest, RefillTablesMakeTheirHolesAndItems) {
  struct Case {
    bool tableA;  // piece 1 jumps (table A) or piece 0 (table B)
    std::vector<int> draws;
    std::set<int> holes;
    bool items;  // randomFruit ran (its first draw is 15: nothing placed, but idxKind = 15)
  };
  // The first draw picks the hole, and a later one can settle whether items follow. In table A, 3
  // opens cell 4, then 12 lets randomFruit run and 11 does not; in table B, after 9, the border
  // lies between 7 and 6.
  const std::vector<Case> cases{
      {true, {1}, {3}, false},          {true, {3, 12, 15}, {4}, true},  {true, {3, 11}, {4}, false},
      {true, {5}, {9}, false},          {true, {7, 12, 15}, {10}, true}, {true, {9}, {1}, false},
      {true, {11, 12, 15}, {6}, true},  {true, {13, 7}, {3, 7}, false},  {true, {2, 15}, {}, true},
      {false, {1, 12, 15}, {7}, true},  {false, {3}, {5}, false},        {false, {5}, {11}, false},
      {false, {9, 7, 15}, {9}, true},   {false, {9, 6}, {9}, false},     {false, {13}, {2}, false},
      {false, {14, 9, 15}, {8}, true},  {false, {15, 5}, {6, 10}, false}, {false, {17, 15}, {}, true},
  };
  startRun();
  for (const Case& c : cases) {
    const int g = 2;
    GameObject& L = *cam().rowObject(0, g);
    GameObject& R = *cam().rowObject(1, g);
    const float w = cam().pieceWidth();
    // The right-hand piece has just passed x = 0: the left-hand one (the other) jumps and refills.
    if (c.tableA) {
      // Row object 0 is the right-hand one here despite its variable's name, so object 1 jumps
      // from -0.01 - w to -0.01 + w.
      L.setPosition({-0.01f, L.position().y});
      R.setPosition({-0.01f - w, L.position().y});
    } else {
      R.setPosition({-0.01f, R.position().y});
      L.setPosition({-0.01f - w, R.position().y});
    }
    Letsup& refilled = piece(c.tableA ? 1 : 0, g);
    // A value no draw here produces, so finding 15 afterwards proves that randomFruit ran in this
    // refill and not in an earlier case.
    refilled.idxKind = -99;
    for (int d : c.draws) platform().runRandom().script({d});
    cam().runBackGround(g);
    EXPECT_FALSE(platform().runRandom().hasScriptedDraws()) << c.draws[0];
    // The same two pieces serve all cases, so an exact match also shows that a refill closes the
    // holes of the one before.
    EXPECT_EQ(holeCells(refilled), c.holes) << (c.tableA ? "A " : "B ") << c.draws[0];
    EXPECT_EQ(refilled.idxKind == 15, c.items) << (c.tableA ? "A " : "B ") << c.draws[0];
    EXPECT_FLOAT_EQ(cam().rowObject(c.tableA ? 1 : 0, g)->position().x,
                    cam().rowObject(c.tableA ? 0 : 1, g)->position().x + w);
  }
}

TEST_F(RunTest, RowSpeedsByHeightAndWhileTheRunIsLost) {
  startRun();
  struct Case {
    int window, height;
    GAME_STATE st;
    int heroHeight;
    float speed;
  };
  // In play each height step adds 3, so window 4 at height 10 gives 11.68 + 30 = 41.68, and 68 is
  // the ceiling. In GAME_RESTART height 5 gives 2.68 instead of 16.68, or 1.268 once the hero's
  // height is 5 too.
  for (const Case c : {Case{0, 0, S::GAME_PLAY, 0, 1.68f}, Case{0, 10, S::GAME_PLAY, 0, 31.68f},
                       Case{4, 0, S::GAME_PLAY, 0, 11.68f}, Case{4, 10, S::GAME_PLAY, 0, 41.68f},
                       Case{9, 10, S::GAME_PLAY, 0, 68.0f}, Case{0, 5, S::GAME_RESTART, 0, 2.68f},
                       Case{0, 5, S::GAME_RESTART, 5, 1.268f}, Case{0, 0, S::GAME_RESTART, 0, 1.68f}}) {
    Playing::levelPLAY(c.window);
    Playing::mainState(c.st);
    setSlotHeight(1, c.height);
    setHeroHeight(c.heroHeight);
    EXPECT_FLOAT_EQ(cam().rowSpeed(1), c.speed) << c.window << " " << c.height;
  }
  Playing::mainState(S::GAME_PLAY);
}

}  // namespace
}  // namespace quibo::testing
