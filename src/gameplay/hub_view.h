#pragma once

#include <array>
#include <vector>

#include "platform/engine/math.h"
#include "platform/media/sprite.h"

namespace quibo {

/// The run's view of the service hub: the level background colours, the tint palette and the skin
/// sprite lists. While a hub lives (SoundManager::Instance()), its tables are used; otherwise the
/// colours of the run's own art and empty sprite lists (the hero then keeps its scene pictures, as it
/// does for any index beyond a list).
enum class SkinList { Body, Eye, Mouth, Brick0, Brick1 };

const std::array<Color, 10>& hubColorScreen();
const std::array<Color, 8>& hubColorArray();
const std::vector<Sprite>& hubSkinList(SkinList list);

}  // namespace quibo
