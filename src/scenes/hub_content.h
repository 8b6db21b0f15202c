#pragma once

namespace quibo {

class Engine;

/// Adds the service hub to the scene being built: the object "SoundManager", persistent, with the
/// tint palette and the level background colours of the game.
void buildServiceHub(Engine& engine);

}  // namespace quibo
