#include "gameplay/run_bot.h"

#include "gameplay/letsup.h"
#include "gameplay/main_cam.h"
#include "gameplay/run_start.h"
#include "platform/engine/engine.h"
#include "state/playing.h"

namespace quibo {

namespace {

enum Danger : unsigned { kHoleOrWall = 1, kBomb = 2 };

/// The holes, walls (kHoleOrWall) and bombs (kBomb) of the row in `slot` within [from, to] (world x).
unsigned dangersIn(const mainCam& c, int slot, float from, float to) {
  const auto within = [&](const GameObject* o) {
    const float x = o->position().x;
    return o->activeSelf() && x >= from && x <= to;
  };
  unsigned found = 0;
  for (int side = 0; side < mainCam::kSides; ++side) {
    const Letsup& piece = *c.rowPiece(side, slot);
    if (!c.rowObject(side, slot)->activeSelf()) continue;
    if (piece.boolBoom && piece.fruitIndex >= 0 && within(piece.fruit[piece.fruitIndex])) found |= kBomb;
    if (piece.boolWall && piece.wallIndex >= 0 && within(piece.wall[piece.wallIndex])) found |= kHoleOrWall;
    if (piece.boolDown)
      for (int i = 0; i < Letsup::kBricks; ++i)
        if (piece.arrayDown[i] && within(piece.down[i])) found |= kHoleOrWall;
  }
  return found;
}

}  // namespace

RunBot::RunBot() : startNextRun([](Engine& engine) { startRunDirectly(engine); }) {}

void RunBot::sceneLoaded(Engine& engine) {
  controller_ = engine.findComponent<mainCam>();
  menuEnteredAt_ = -1.0;
  runRequested_ = false;
  cooldown_ = 0;
}

bool RunBot::wantsToJump(const mainCam& c) const {
  const float hero = c.mainPlay->position().x;
  const float half = c.heroSize() * 0.5f;
  const int here = c.heroSlot();
  const int above = nextSlot(here);
  // What reaches the hero on its row soon, and what would be under it on the row above from its
  // landing until it could jump again.
  const unsigned coming = dangersIn(c, here, hero - half, hero + half + c.rowSpeed(here) * 0.3f);
  const unsigned landing =
      dangersIn(c, above, hero - half - 0.1f, hero + half + 0.1f + c.rowSpeed(above) * 0.45f);
  // Anything coming is worth leaving for a landing without a bomb: a bomb ends a run without spare
  // lives, a hole drops the hero onto whatever the row below brings, a wall pushes it back.
  if (coming) return !(landing & kBomb);
  // Higher rows run faster: climb freely only up to climbHeight, beyond it only to escape.
  return landing == 0 && c.heroHeight() < climbHeight;
}

void RunBot::pumpEvents(Engine& engine) {
  if (cooldown_ > 0) --cooldown_;
  if (Playing::mainState() == GAME_STATE::GAME_INIT) {
    if (!Playing::boolStart() || runRequested_) return;
    const double now = engine.time().time();
    if (menuEnteredAt_ < 0.0) menuEnteredAt_ = now;
    if (now - menuEnteredAt_ >= static_cast<double>(menuSeconds) && startNextRun) {
      runRequested_ = true;
      startNextRun(engine);
    }
    return;
  }
  const mainCam* c = controller_.get();
  if (!c || Playing::mainState() != GAME_STATE::GAME_PLAY || cooldown_ > 0) return;
  if (!c->mainPlay || !c->mainPlay->activeSelf() || !c->rowPiece(0, 0)) return;
  if (!wantsToJump(*c)) return;
  engine.input().scriptedTap();
  cooldown_ = tapCooldownFrames;
  ++taps_;
}

}  // namespace quibo
