/*
 * Measures a sprite in world units; the absolute scale keeps the size positive when a negative
 * scale mirrors it.
 */
#include "platform/media/sprite_renderer.h"

#include <cmath>

#include "platform/engine/game_object.h"

namespace quibo {

Vec2 SpriteRenderer::worldSize() const {
  const Vec2 scale = gameObject().lossyScale();
  const Vec2 size = sprite.worldSize();
  return {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
}

}  // namespace quibo
