#pragma once

namespace quibo {

class Engine;

/// Registers the boot scene under the name "Boot": the first scene of the game. It holds the
/// BootLoader with its status line, its loading bar and `nextMainGame` (a skip control, shown once
/// the loading pass begins, bound to BootLoader::Next), over the game's sky with a brick floor.
void registerBootScene(Engine& engine);

}  // namespace quibo
