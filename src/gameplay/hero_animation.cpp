/*
 * Derives the bounce and the blink from one wrapped phase, so both stay in step at any speed.
 */
#include "gameplay/hero_animation.h"

#include <cmath>

#include "platform/engine/engine.h"

namespace quibo {

void HeroAnimation::frameTick() {
  phase_ = std::fmod(phase_ + engine().time().deltaTime() * speed, 4.0f);
  const float cycle = phase_ - std::floor(phase_);
  const auto wave = static_cast<float>(sinCosDegrees(static_cast<double>(cycle) * 360.0).sin);
  if (look) {
    // The absolute sine peaks at cycle 0.25 and 0.75; there squash is 0.02, giving a scale of 0.98
    // by 1.02.
    look->setLocalPosition({0.0f, bob * std::fabs(wave)});
    // Squashed at the bottom of the bounce, stretched at the top.
    const float squash = 0.04f * (std::fabs(wave) - 0.5f);
    look->setLocalScale({1.0f - squash, 1.0f + squash});
  }
  if (eyes) {
    const bool closed = phase_ >= 3.0f && cycle > 0.45f && cycle < 0.6f;
    eyes->setLocalScale({1.0f, closed ? 0.15f : 1.0f});
  }
}

}  // namespace quibo
