#pragma once

#include "platform/engine/component.h"

namespace quibo {

class GameObject;

/// Holds a run while something else has the player: a service card over it (an ad, the rating card,
/// the leaderboard) or the window's lost focus. Held means the game's time stands (time scale 0,
/// no physics step, no timed call running out) and the sound is paused. A card's run goes on when
/// the card closes; a run held for the focus goes on with the first tap once the focus is back
/// (that tap is not also a jump), and `cover` is shown until then. Menus are never held.
class RunPause : public Component {
 public:
  GameObject* cover = nullptr;  // "tap to go on", shown while the run waits for a tap; may be null

  void frameTick() override;
  void disabled() override;

  /// The cover's control: the run goes on.
  void resume();
  bool isHolding() const { return holding_; }

 private:
  void hold(bool held);

  bool holding_ = false;
  bool awaitingTap_ = false;
};

}  // namespace quibo
