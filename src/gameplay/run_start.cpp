/*
 * Prepares the shared run state and then loads the main scene, whose objects read that state as
 * they start.
 */
#include "gameplay/run_start.h"

#include <array>

#include "platform/engine/engine.h"
#include "state/playing.h"

namespace quibo {

int levelLives(int runningLevelPLAY) {
  // The level is the index: level 4 gives 5 lives.
  static constexpr std::array<int, 7> kLives{0, 1, 2, 3, 5, 10, 20};
  if (runningLevelPLAY < 0 || runningLevelPLAY >= static_cast<int>(kLives.size())) return 0;
  return kLives[static_cast<std::size_t>(runningLevelPLAY)];
}

void startRunDirectly(Engine& engine, bool now) {
  Playing::myScore(0);
  Playing::intHealth(levelLives(Playing::runningLevelPLAY()));
  // Must be false before the scene loads, because mainPlay::started loads the skin only then.
  Playing::boolStart(false);
  Playing::mainState(GAME_STATE::GAME_PLAY);
  Playing::boolBOOM(false);
  Playing::intGamePlays(Playing::intGamePlays() + 1);
  if (now) {
    engine.loadSceneNow("Main");
  } else {
    engine.loadScene("Main");
  }
}

}  // namespace quibo
