#pragma once

namespace quibo {

class Engine;

/// Registers the boot scene under the name "Boot", the first scene of the game: the BootLoader with
/// its status line "LoaderText", its loading bar "LoadingBar" (a frame with a fill that grows to the
/// right) and `nextMainGame` "NextMainGame" (a next button, shown once the loading pass begins, that
/// calls BootLoader::Next), over the sky, the far mountains and a brick floor, under the logo and the
/// hero in its default skin. Sprites come from the packaged assets (platform().paths().assetsDir).
void registerBootScene(Engine& engine);

}  // namespace quibo
