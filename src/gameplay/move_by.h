#pragma once

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace quibo {

/// Translates `object` by `by`, in world units.
inline void moveBy(GameObject& object, Vec2 by) { object.setPosition(object.position() + by); }

}  // namespace quibo
