#pragma once

#include <functional>

#include "platform/engine/engine_system.h"
#include "platform/engine/tracked.h"

namespace quibo {

class Engine;
class Letsup;
class mainCam;

/// An automatic player for soak runs, benchmarks and an attract mode. Each frame, before the frame
/// runs, it looks at the rows around the hero and taps (as a scripted tap) to leave its row when a
/// hole, wall or bomb is about to reach it, or, up to climbHeight, whenever the row above is clear
/// where the hero will land. When a run has ended and the main scene is back in menu mode, it starts the next run after
/// `menuSeconds` of the menu.
class RunBot : public EngineSystem {
 public:
  /// How the next run is started: by default directly; the menus may press their play control instead.
  std::function<void(Engine&)> startNextRun;
  float menuSeconds = 1.0f;
  /// Frames the bot waits after a tap before it may tap again.
  int tapCooldownFrames = 8;
  /// Above this height the bot jumps only to escape a hole, wall or bomb on its row.
  int climbHeight = 6;

  RunBot();
  void pumpEvents(Engine& engine) override;
  void sceneLoaded(Engine& engine) override;

  int tapsMade() const { return taps_; }

 private:
  bool wantsToJump(const mainCam& controller) const;

  WeakRef<mainCam> controller_;
  double menuEnteredAt_ = -1.0;
  bool runRequested_ = false;
  int cooldown_ = 0;
  int taps_ = 0;
};

}  // namespace quibo
