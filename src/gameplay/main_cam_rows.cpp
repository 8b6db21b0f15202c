// The conveyor: scrolling and leapfrogging of the row pieces with their refill tables, and the
// debris and clouds that move with the rows.
#include <algorithm>
#include <array>
#include <span>

#include "gameplay/letsup.h"
#include "gameplay/main_cam.h"
#include "gameplay/move_by.h"
#include "gameplay/run_rules.h"
#include "gameplay/speed_tables.h"
#include "platform/engine/random.h"
#include "platform/platform_context.h"
#include "state/playing.h"

namespace quibo {

namespace {

// Only GAME_RESTART counts as lost here; under any other state, GAME_OVER included, the rows keep
// their full speed.
bool runIsLost() { return Playing::mainState() == GAME_STATE::GAME_RESTART; }

/// One layout of a refill table: the draw `draw` cuts a hole in cell `hole`, and then either a
/// second hole in cell `second` + (a draw from [0, 16) mod `spread`), or, with a `chance`, items:
/// randomFruit when a draw from [1, 16) is at least `chance`. Draws that no layout names furnish the
/// piece with items.
struct Layout {
  // A zero in `chance` or `spread` switches that part off, because refill tests both for being
  // above 0. `second` is read only when `spread` is positive.
  int draw;
  int hole;
  int chance = 0;
  int second = 0;
  int spread = 0;
};

/// Table A, for piece 1, draws from [1, 16); table B, for piece 0, from [1, 18).
constexpr int kTableADraws = 16;
// Draws run from 1 to 15 and seven of them are listed, so the other eight bring items without a
// hole. Draw 13 cuts cell 3 and one of cells 5 to 9, so its two holes never fall on the same cell.
constexpr std::array<Layout, 7> kTableA{{{.draw = 1, .hole = 3},
                                         {.draw = 3, .hole = 4, .chance = 12},
                                         {.draw = 5, .hole = 9},
                                         {.draw = 7, .hole = 10, .chance = 12},
                                         {.draw = 9, .hole = 1},
                                         {.draw = 11, .hole = 6, .chance = 12},
                                         {.draw = 13, .hole = 3, .second = 5, .spread = 5}}};
constexpr int kTableBDraws = 18;
// Draws run from 1 to 17, ten of them unlisted. A `chance` of 12 passes for draws 12 to 15, four
// in fifteen, and a `chance` of 7 for nine in fifteen. Draw 15 opens cell 6 and one of cells 8 to
// 10.
constexpr std::array<Layout, 7> kTableB{{{.draw = 1, .hole = 7, .chance = 12},
                                         {.draw = 3, .hole = 5},
                                         {.draw = 5, .hole = 11},
                                         {.draw = 9, .hole = 9, .chance = 7},
                                         {.draw = 13, .hole = 2},
                                         {.draw = 14, .hole = 8, .chance = 9},
                                         {.draw = 15, .hole = 6, .second = 8, .spread = 3}}};

/// Refills a piece of a row at `height` that has just jumped to the right, by one of the tables.
void refill(Letsup& piece, int height, int draws, std::span<const Layout> table) {
  Random& rng = platform().runRandom();
  const int c = rng.range(1, draws);
  const auto layout = std::find_if(table.begin(), table.end(), [c](const Layout& l) { return l.draw == c; });
  if (layout == table.end()) {
    piece.randomFruit();
    return;
  }
  piece.setHide(layout->hole, height);
  // A draw of 13 with `second` 5 and `spread` 5 gives 5 + 13 % 5 = 8.
  if (layout->spread > 0) piece.setHide(layout->second + rng.range(0, 16) % layout->spread, height);
  if (layout->chance > 0 && rng.range(1, 16) >= layout->chance) piece.randomFruit();
}

}  // namespace

// The cap comes before the slowdown. With a base of 1.68, height 4 gives 1.68 + 12 = 13.68; a base
// of 51.68 at height 6 gives 69.68, cut to 68. In a lost run the 13.68 drops to 1.268 or 2.68,
// while a row already at 2.68 or less keeps its speed, even the hero's.
float mainCam::scrollSpeed(int height, bool herosRow) const {
  float speed = std::min(tables::entry(speedLevel, Playing::levelPLAY()) + tables::kSpeedPerHeight * static_cast<float>(height),
                         tables::kMaxRowSpeed);
  if (runIsLost() && speed > tables::kRestartLimit) speed = herosRow ? tables::kRestartHero : tables::kRestartOther;
  return speed;
}

// Slots are reused for different heights, so the speed follows the height held in intRunningIndex,
// not the slot number.
float mainCam::rowSpeed(int slot) const {
  return scrollSpeed(intRunningIndex[slot], intRunningIndex[slot] == runningLevel);
}

// Moves both pieces of row `intGround` left, then restores their spacing of one width. When the
// right-hand piece passes x = 0, the left-hand one jumps behind it: with a width of 20, pieces at
// -0.1 and -20.1 become -0.1 and 19.9. Only that jump refills a piece.
void mainCam::runBackGround(int intGround) {
  const int g = intGround;
  GameObject& L = *LETSUP[0][g];
  GameObject& R = *LETSUP[1][g];
  const float w = initLETSUPwidth;
  runSpeed = rowSpeed(g);
  const float dt = engine().time().deltaTime();
  moveBy(L, {-dt * runSpeed, 0.0f});
  moveBy(R, {-dt * runSpeed, 0.0f});
  screenPos = L.position();
  screenPos1 = R.position();
  const Vec2 l = screenPos;
  const Vec2 r = screenPos1;
  if (r.x < l.x) {
    if (l.x < 0.0f) {
      R.setPosition({l.x + w, l.y});
      // setShow has to come before refill, so that the new holes and items are the last thing
      // applied to the piece.
      letsup[1][g]->setShow();
      refill(*letsup[1][g], intRunningIndex[g], kTableADraws, kTableA);
    } else {
      // Without a jump, the right-hand piece is set exactly one width from the left-hand one, so
      // rounding in the separate moves cannot build up into a gap.
      L.setPosition({r.x + w, r.y});
    }
  } else if (r.x > l.x) {
    // The same steps with the sides swapped; piece 0 draws from table B, so the two pieces do not
    // repeat one pattern.
    if (r.x < 0.0f) {
      L.setPosition({r.x + w, r.y});
      letsup[0][g]->setShow();
      refill(*letsup[0][g], intRunningIndex[g], kTableBDraws, kTableB);
    } else {
      R.setPosition({l.x + w, l.y});
    }
  }
}

// Explosion pieces scroll at the speed of the hero's row, so they stay with the place where they
// went off. The clouds drift at their own speeds.
void mainCam::RunCloudy() {
  runSpeed = scrollSpeed(runningLevel, true);
  const float dt = engine().time().deltaTime();
  for (int i = 0; i < kPool; ++i) {
    if (!boolBoom[i]) continue;
    if (GameObject* piece = dropBoom[i].get()) {
      moveBy(*piece, {-dt * runSpeed, 0.0f});
    } else {
      // The piece is gone once its lifetime from dropBrick has run out; clearing the flag makes
      // later frames skip the slot.
      boolBoom[i] = false;
    }
  }
  // At its left limit a cloud goes to the mirrored x, for example from -12 to 12, and its flag is
  // cleared.
  if (Cloud1 && boolCloudy1 && Cloud1->position().x <= Cloudy1_OffPos.x) {
    boolCloudy1 = false;
    Cloud1->setPosition({-Cloudy1_OffPos.x, Cloud1->position().y});
  }
  if (Cloud2 && boolCloudy2 && Cloud2->position().x <= Cloudy2_OffPos.x) {
    boolCloudy2 = false;
    Cloud2->setPosition({-Cloudy2_OffPos.x, Cloud2->position().y});
  }
  // A set flag lets a cloud finish its crossing after the hero has dropped lower; a new crossing
  // starts only above the height limit, so from height 4 for this one.
  if (Cloud1 && (boolCloudy1 || runningLevel > tables::kCloud1Height)) {
    moveBy(*Cloud1, {-dt * tables::kCloud1Speed, 0.0f});
    boolCloudy1 = true;
  }
  if (Cloud2 && (boolCloudy2 || runningLevel > tables::kCloud2Height)) {
    moveBy(*Cloud2, {-dt * tables::kCloud2Speed, 0.0f});
    boolCloudy2 = true;
  }
}

void mainCam::dropBrick(Debris type, Vec2 pos) {
  Engine& e = engine();
  if (type == Debris::Explosion) {
    playEffect(audio(), boomAudioClip);
    // Each explosion uses up the next slot of the pool. Past the last slot an explosion still
    // sounds and sets boolBOOM, but shows no piece.
    if (idxBoom <= kPool - 1) {
      if (GameObject* piece = dropBoom[idxBoom].get()) {
        piece->setParent(world);
        piece->setActive(true);
        piece->setPosition(pos);
        e.destroy(*piece, tables::kExplosionLife);
        boolBoom[idxBoom] = true;
      }
    }
    idxBoom += 1;
    Playing::boolBOOM(true);
  } else if (type == Debris::WallBrick) {
    // The gap limits only the sound: two bricks broken 0.1 s apart both fall, with one crash.
    if (Playing::timeBrickDown() >= tables::kCrashSoundGap) {
      playEffect(audio(), wallAudioClip);
      Playing::timeBrickDown(0.0f);
    }
    // Each wall brick is a fresh instance outside dropBoom, so the pool does not limit it and
    // RunCloudy does not scroll it.
    GameObject& falling = e.instantiate(wallDropLETSUP, pos, 0.0f, world);
    falling.setActive(true);
    e.destroy(falling, tables::kWallBrickLife);
  }
}

// meetBomb passes the lives left before it spends one, so with 2 lives marker 2 goes. Counts
// beyond the markers are ignored.
void mainCam::dropBOOM(int index) {
  if (index >= 0 && index < kMarkers && BOOM[index]) BOOM[index]->setActive(false);
}

}  // namespace quibo
