#pragma once

namespace quibo {

class Engine;

/// Registers the game's scenes with `engine`: "Boot", "Showcase" and "Main" as the game plays it,
/// with the service hub first (its start-time work builds the skin library before anything reads
/// it), then the run's content and the menus. Safe to call for several engines in one process.
void registerGameScenes(Engine& engine);

}  // namespace quibo
