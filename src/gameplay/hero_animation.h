#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace quibo {

/// The hero's running loop: its look (the object `look`, a child that carries the visible parts but
/// no collider) bobs and squashes once per cycle, and the eyes blink every fourth cycle. `speed` is
/// the playback speed in cycles per second; the controller raises it with the hero's height.
class HeroAnimation : public Component {
 public:
  GameObject* look = nullptr;
  GameObject* eyes = nullptr;
  float speed = 1.0f;
  /// Height of the bob, in world units.
  float bob = 0.035f;

  void frameTick() override;
  float phase() const { return phase_; }

 private:
  float phase_ = 0.0f;  // cycles played, modulo 4
};

}  // namespace quibo
