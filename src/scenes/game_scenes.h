#pragma once

namespace quibo {

class Engine;

/// Registers the game's scenes with `engine`: "Boot", "Showcase" and "Main" as the game plays it,
/// with every part (the service hub, the run and the menus).
void registerGameScenes(Engine& engine);

}  // namespace quibo
