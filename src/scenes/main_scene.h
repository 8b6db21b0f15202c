#pragma once

#include "platform/engine/engine.h"

namespace quibo {

/// What the scene "Main" holds. The game builds all of it; a test of one part may leave others out.
struct MainSceneParts {
  /// The service hub, built first: its start-time work (the skin library) runs before any reader's.
  bool serviceHub = true;
  /// The run: camera with the game controller, sky, mountains, clouds, water, the hero, life markers,
  /// the ending and the splash.
  bool run = true;
  /// The menu controller's canvas and the service cards, over the run.
  bool menus = true;
};

/// The builder of "Main" with these parts. The run's art is read from the platform's caches on its
/// first build and kept by the builder for later ones.
SceneBuilder mainSceneBuilder(MainSceneParts parts = {});

/// Registers "Main" with these parts.
void registerMainScene(Engine& engine, MainSceneParts parts = {});

}  // namespace quibo
