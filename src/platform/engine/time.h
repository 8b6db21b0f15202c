#pragma once

#include <cstdint>

namespace quibo {

/// The engine's clock. Every duration is in seconds; "scaled" values are multiplied by the time scale.
class Time {
 public:
  /// Length of one fixed (physics) step, in scaled time.
  static constexpr float kFixedStep = 0.02f;
  /// At most this many fixed steps run in one frame; a longer frame drops the rest rather than
  /// spiralling into ever longer catch-ups.
  static constexpr int kMaxStepsPerFrame = 8;

  /// Scaled duration of the current frame; inside a physics tick, the fixed step.
  float deltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return kFixedStep; }

  /// The scale of the current frame: 0 while paused.
  float timeScale() const { return timeScale_; }
  /// Takes effect from the next frame on; negative values count as 0. Set while paused, it is the
  /// scale that the game resumes with.
  void setTimeScale(float scale) { pendingTimeScale_ = scale < 0.0f ? 0.0f : scale; }

  /// Pauses the game's time (scale 0, no physics step, no timed call or task wait running out) or
  /// resumes it with the scale it had, from the next frame on; the unscaled clock runs on.
  void setPaused(bool paused) { pendingPaused_ = paused; }
  /// Whether the current frame is paused.
  bool isPaused() const { return paused_; }

  /// Scaled time since the engine started, and since the current scene was loaded.
  double time() const { return time_; }
  float timeSinceLevelLoad() const { return static_cast<float>(time_ - sceneLoadTime_); }
  std::uint64_t frameCount() const { return frameCount_; }

 private:
  friend class Engine;
  void beginFrame(float unscaledDt) {
    paused_ = pendingPaused_;
    timeScale_ = paused_ ? 0.0f : pendingTimeScale_;
    unscaledDeltaTime_ = unscaledDt;
    deltaTime_ = unscaledDt * timeScale_;
    time_ += deltaTime_;
    ++frameCount_;
  }

  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float timeScale_ = 1.0f;
  float pendingTimeScale_ = 1.0f;
  bool paused_ = false;
  bool pendingPaused_ = false;
  double time_ = 0.0;
  double sceneLoadTime_ = 0.0;
  std::uint64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace quibo
