#pragma once

// What a fruit and a bomb do to the run, and how it is lost. The hero meets fruit and bombs in two
// ways with the same outcome: by contact (mainPlay::contact, on the three lowest rows the only way)
// and under it in the controller's row test (from height 3 on).

#include "gameplay/letsup.h"
#include "gameplay/main_cam.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/media/audio.h"
#include "state/playing.h"

namespace quibo {

/// An explosion reaches the hero's size divided by this on each side of its x.
inline constexpr float kExplosionReachDivisor = 1.68f;
/// From this height an explosion destroys a brick (size class 1); above kFullExplosionHeight up to
/// six (size class 2); below it only blackens one (size class 0).
inline constexpr int kBrickExplosionHeight = 3;
inline constexpr int kFullExplosionHeight = 5;

/// An explosion that ends the run and destroys two bricks or more drops a second wall brick this many
/// hero sizes to the right of the first.
inline constexpr float kSecondBrickHeroSizes = 0.25f;

/// Size class (0 to 2) of an explosion at height `level`, for Letsup::setBoomPos.
constexpr int explosionClass(int level) {
  return level < kBrickExplosionHeight ? 0 : level <= kFullExplosionHeight ? 1 : 2;
}
/// How far an explosion reaches on each side of its x, for a hero of size `heroSize`.
constexpr float explosionReach(float heroSize) { return heroSize / kExplosionReachDivisor; }

/// Plays `clip` once on `source` while the sound effects are on.
inline void playEffect(AudioSource* source, const AudioClip& clip) {
  if (Playing::boolSOUND() && source) source->playOneShot(clip);
}

/// A fruit of `piece` taken: one point, the fruit disarmed so that it cannot score twice, and the
/// fruit sound `clip` on `source`.
inline void takeFruit(Letsup* piece, AudioSource* source, const AudioClip& clip) {
  Playing::Score();
  if (piece) piece->setOFF(Disarm::Fruit);
  playEffect(source, clip);
}

/// The run is lost where the hero stands: GAME_OVER, and `hero` hidden.
inline void loseRun(GameObject& hero) {
  Playing::mainState(GAME_STATE::GAME_OVER);
  hero.setActive(false);
}

/// A bomb met at `at`: the controller's explosion there and the marker of the lives left hidden;
/// then a spare life is spent, or, with none left, the run is lost and `hero` hidden. True when the
/// hero survived it.
inline bool meetBomb(mainCam* controller, GameObject& hero, Vec2 at) {
  if (controller) {
    controller->dropBrick(Debris::Explosion, at);
    controller->dropBOOM(Playing::intHealth());
  }
  if (Playing::intHealth() > 0) {
    Playing::intHealth(Playing::intHealth() - 1);
    return true;
  }
  loseRun(hero);
  return false;
}

}  // namespace quibo
