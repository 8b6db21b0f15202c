#pragma once

#include "platform/engine/engine_system.h"
#include "platform/engine/math.h"

namespace quibo {

class Engine;
class UiButton;

/// Hands this frame's presses and scripted clicks to UI buttons (the rules are UiButton's). It runs in
/// the event step, so it must be added after the systems that feed input (the window's events and an
/// input script): then a button's handler runs, and the press is claimed, before any component ticks.
class UiInputSystem : public EngineSystem {
 public:
  void pumpEvents(Engine& engine) override;

  /// The button that a press at `inputPosition` (pixels, origin top left) goes to, or nullptr.
  static UiButton* buttonAt(const Engine& engine, Vec2 inputPosition);
};

}  // namespace quibo
