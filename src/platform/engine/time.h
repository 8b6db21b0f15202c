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

  float timeScale() const { return timeScale_; }
  /// Takes effect from the next frame on; negative values count as 0.
  void setTimeScale(float scale) { pendingTimeScale_ = scale < 0.0f ? 0.0f : scale; }

  /// Scaled time since the engine started, and since the current scene was loaded.
  double time() const { return time_; }
  float timeSinceLevelLoad() const { return static_cast<float>(time_ - sceneLoadTime_); }
  std::uint64_t frameCount() const { return frameCount_; }

 private:
  friend class Engine;
  void beginFrame(float unscaledDt) {
    timeScale_ = pendingTimeScale_;
    unscaledDeltaTime_ = unscaledDt;
    deltaTime_ = unscaledDt * timeScale_;
    time_ += deltaTime_;
    ++frameCount_;
  }

  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float timeScale_ = 1.0f;
  float pendingTimeScale_ = 1.0f;
  double time_ = 0.0;
  double sceneLoadTime_ = 0.0;
  std::uint64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace quibo
