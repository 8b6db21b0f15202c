#pragma once

#include <functional>

#include "platform/engine/engine.h"

namespace quibo {

/// Registers the scene "Main": the run's content (camera with the game controller, sky, mountains,
/// clouds, water, the hero, life markers, the ending and the splash), then every builder added with
/// addMainSceneContent, in the order added.
void registerMainScene(Engine& engine);

/// Adds a builder that runs after the gameplay content each time "Main" is built (the menus' UI).
void addMainSceneContent(std::function<void(Engine&)> builder);

/// Builds the main scene's content into the engine's scene being built (what the registered builder runs).
void buildMainScene(Engine& engine);

}  // namespace quibo
