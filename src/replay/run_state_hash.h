#pragma once

#include <cstdint>

namespace quibo {

class mainCam;

/// A hash of everything a run's outcome stands on: the game state store's run values, the
/// controller's state, the camera, the hero, every row piece with its bricks and items (shown or
/// not, and where), the engine's clock and the run generator's place. Two runs with the same hash
/// at a tick play on alike from there.
std::uint64_t runStateHash(const mainCam& controller);

}  // namespace quibo
