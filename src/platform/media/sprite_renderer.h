#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/media/sprite.h"

namespace quibo {

/// Draws `sprite` at its object's world position, rotation and scale (lossyScale; a negative scale
/// mirrors), multiplied by `color` (RGBA tint; alpha 0 is invisible). Renderers are drawn by ascending
/// sortingOrder; equal orders keep the scene's depth-first order, later on top. Only effective
/// renderers (enabled, object active in the hierarchy) are drawn.
class SpriteRenderer : public Component {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(Sprite s, Color tint = {}, int order = 0) : sprite(std::move(s)), color(tint), sortingOrder(order) {}

  Sprite sprite;
  Color color;
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;

  /// The sprite's size in world units at the object's world scale (absolute values).
  Vec2 worldSize() const;
};

}  // namespace quibo
