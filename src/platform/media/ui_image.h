#pragma once

#include "platform/engine/math.h"
#include "platform/media/canvas.h"
#include "platform/media/sprite.h"

namespace quibo {

/// A picture in the UI: `sprite` stretched over the element's rectangle and tinted by `color`; with
/// no sprite, the rectangle filled with `color` (alpha blended).
class UiImage : public UiElement {
 public:
  Sprite sprite;
  Color color;
  /// Keeps the sprite's aspect ratio inside the rectangle (centred) instead of stretching it.
  bool preserveAspect = false;
};

}  // namespace quibo
