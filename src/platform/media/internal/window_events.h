#pragma once

#include <optional>

#include "platform/engine/engine_system.h"
#include "platform/engine/input.h"

namespace quibo {

class Display;

/// Feeds the window's events into the engine in the event step: keys (by SDL's key names: "Space",
/// "Up", "Escape", "F11", "A"...; a gamepad's A button as "GamepadA"), the primary mouse button and
/// touches (positions in drawable pixels, origin top left), and the lifecycle: focus loss, minimising
/// or backgrounding pause the game (audio paused, and Media::nextFrameTime gives no time) until the
/// window returns; entering the background also flushes the preference store; closing the window asks
/// the engine to quit (whose quit handlers flush the store). F11 toggles full screen. While the input
/// is in text entry, the system's text input is on: typed and composed text reach the input, a held
/// key repeats, and the input method is told where the field is.
class WindowEvents : public EngineSystem {
 public:
  explicit WindowEvents(Display& display) : display_(display) {}
  ~WindowEvents() override;

  void pumpEvents(Engine& engine) override;
  bool isPaused() const { return paused_; }

  /// Pauses or resumes as the window's focus or the app's state tells (also for tests).
  void setPaused(bool paused);

 private:
  /// Turns the system's text input on or off as the input's text entry is.
  void followTextEntry(const Input& input);

  Display& display_;
  bool paused_ = false;
  std::optional<bool> textInputOn_;  // unknown until the first frame
  TextEntryArea textInputArea_;      // where the input method was told the field is
};

}  // namespace quibo
