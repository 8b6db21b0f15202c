#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/media/sprite.h"

namespace quibo {

/// Plays `frames` on the SpriteRenderer (or else the UiImage) of its object, at framesPerSecond ×
/// speed frames per second of scaled time. `speed` is the playback speed and may change at any time;
/// the animation goes on from where it is. Each time the component becomes effective (its object
/// activated again, say) it starts over from the first frame. Without `loop` it stops on the last frame.
class SpriteAnimator : public Component {
 public:
  SpriteAnimator() = default;
  explicit SpriteAnimator(std::vector<Sprite> f, float fps = 12.0f) : frames(std::move(f)), framesPerSecond(fps) {}

  std::vector<Sprite> frames;
  float framesPerSecond = 12.0f;
  float speed = 1.0f;
  bool loop = true;

  /// The frame shown now, from 0.
  int currentFrame() const { return current_; }
  bool isFinished() const;
  void restart();

  void enabled() override { restart(); }
  void frameTick() override;

 private:
  void show();
  double position_ = 0.0;  // in frames
  int current_ = 0;
};

}  // namespace quibo
