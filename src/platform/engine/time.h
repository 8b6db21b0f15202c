#pragma once

#include <cstdint>

namespace quibo {

/// The engine's clock. Every duration is in seconds; "scaled" values are multiplied by the time scale.
///
/// The game advances in ticks of exactly kTick seconds of unscaled time, whatever the display's rate:
/// a frame runs as many ticks as the measured time since the last one makes due, then draws once. So
/// the outcome of a run depends only on its ticks, never on how long a frame took.
class Time {
 public:
  /// Length of one game tick, in unscaled time.
  static constexpr double kTick = 1.0 / 60.0;
  /// At most this many ticks run in one frame; a longer frame drops the rest (the game slows down
  /// rather than spiralling into ever longer catch-ups).
  static constexpr int kMaxTicksPerFrame = 8;
  /// Length of one fixed (physics) step, in scaled time.
  static constexpr float kFixedStep = 0.02f;
  /// At most this many fixed steps run in one tick: a tick whose scaled time holds more (a time scale
  /// above 1) drops the rest.
  static constexpr int kMaxStepsPerFrame = 8;

  /// Scaled duration of the current tick; inside a physics tick, the fixed step.
  float deltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// The real time a tick stands for while the app runs; 0 while the platform has suspended it (in
  /// the background, minimised, out of focus), when nothing that counts real time (service timers,
  /// the menus' own motions) may move on. A pause of the game's own (a card over the run) does not
  /// stop it: the card's countdown goes on.
  float runningDeltaTime() const { return suspendedNow_ ? 0.0f : unscaledDeltaTime_; }
  float fixedDeltaTime() const { return kFixedStep; }

  /// The scale of the current tick: 0 while paused.
  float timeScale() const { return timeScale_; }
  /// Takes effect from the next tick on; negative values count as 0. Set while paused, it is the
  /// scale that the game resumes with.
  void setTimeScale(float scale) { pendingTimeScale_ = scale < 0.0f ? 0.0f : scale; }

  /// Pauses the game's time (scale 0, no physics step, no timed call or task wait running out) or
  /// resumes it with the scale it had, from the next tick on; the unscaled clock runs on.
  void setPaused(bool paused) { pendingPaused_ = paused; }
  /// The platform's pause, beside the game's own: the app is in the background, minimised or out of
  /// focus. While either holds, the ticks run paused. Takes effect from the next tick on.
  void setSuspended(bool suspended) { suspended_ = suspended; }
  /// Whether the current tick is paused.
  bool isPaused() const { return paused_; }
  /// The scale and the pause that the next tick takes.
  float nextTimeScale() const { return pendingTimeScale_; }
  bool nextPaused() const { return pendingPaused_; }

  /// Scaled time since the engine started, and since the current scene was loaded.
  double time() const { return time_; }
  float timeSinceLevelLoad() const { return static_cast<float>(time_ - sceneLoadTime_); }
  /// Frames drawn, counting the one being run (from 1).
  std::uint64_t frameCount() const { return frameCount_; }
  /// Ticks run, counting the one being run (from 1).
  std::uint64_t tickCount() const { return tickCount_; }

 private:
  friend class Engine;
  void beginTick() {
    suspendedNow_ = suspended_;
    paused_ = pendingPaused_ || suspended_;
    timeScale_ = paused_ ? 0.0f : pendingTimeScale_;
    unscaledDeltaTime_ = static_cast<float>(kTick);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += deltaTime_;
    ++tickCount_;
  }

  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float timeScale_ = 1.0f;
  float pendingTimeScale_ = 1.0f;
  bool paused_ = false;
  bool pendingPaused_ = false;
  bool suspended_ = false;
  bool suspendedNow_ = false;
  double time_ = 0.0;
  double sceneLoadTime_ = 0.0;
  std::uint64_t frameCount_ = 0;
  std::uint64_t tickCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace quibo
