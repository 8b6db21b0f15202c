#pragma once

namespace quibo {

class Engine;

/// A subsystem that the frame drives at fixed points: the window and input, physics, drawing.
/// Every hook is optional. Systems are called in the order they were added.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Step 1: feed this frame's input into Engine::input() and handle window events.
  virtual void pumpEvents(Engine&) {}
  /// Step 3, once per fixed step after every physicsTick: move colliders, step, deliver contacts.
  virtual void fixedStep(Engine&, float /*step*/) {}
  /// Step 6: draw the frame and present it.
  virtual void render(Engine&) {}
  /// After a scene load has built and woken the new scene.
  virtual void sceneLoaded(Engine&) {}
};

}  // namespace quibo
