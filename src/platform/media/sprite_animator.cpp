/*
 * Advances a position counted in frames by the engine's delta time and copies a frame into the
 * object's renderer when the whole-number index changes.
 */
#include "platform/media/sprite_animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/media/sprite_renderer.h"
#include "platform/media/ui_image.h"

namespace quibo {

bool SpriteAnimator::isFinished() const {
  return !loop && !frames.empty() && position_ >= static_cast<double>(frames.size() - 1);
}

void SpriteAnimator::restart() {
  position_ = 0.0;
  current_ = 0;
  // Shown at once, because frameTick() shows a frame only when the index changes and would leave
  // the first one out.
  show();
}

void SpriteAnimator::frameTick() {
  if (frames.empty()) return;
  const float rate = framesPerSecond * speed;
  if (!std::isfinite(rate)) return;
  const double count = static_cast<double>(frames.size());
  position_ += static_cast<double>(engine().time().deltaTime()) * static_cast<double>(rate);
  if (loop) {
    position_ = std::fmod(position_, count);
    // fmod keeps the sign, so playing backwards needs a wrap: -0.5 of 4 frames becomes 3.5.
    if (position_ < 0.0) position_ += count;
  } else {
    // Stopping at count - 1 is what isFinished() tests for.
    position_ = std::clamp(position_, 0.0, count - 1.0);
  }
  const int next = std::clamp(static_cast<int>(std::floor(position_)), 0, static_cast<int>(frames.size()) - 1);
  if (next != current_) {
    current_ = next;
    show();
  }
}

void SpriteAnimator::show() {
  if (frames.empty()) return;
  const Sprite& frame = frames[static_cast<std::size_t>(current_)];
  if (auto* renderer = gameObject().getComponent<SpriteRenderer>()) renderer->sprite = frame;
  else if (auto* image = gameObject().getComponent<UiImage>()) image->sprite = frame;
}

}  // namespace quibo
