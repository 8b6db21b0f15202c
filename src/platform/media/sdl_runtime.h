#pragma once

namespace quibo {

/// Process-wide start of the SDL libraries, each done once and kept until the process ends (textures,
/// fonts and sound chunks stay valid across displays and scene loads). All return false when the
/// library could not start; callers then carry on without it.
namespace sdl {
/// Events, timers and the video subsystem (a window is only opened by a non-headless display).
bool startVideo();
/// SDL_image with PNG support.
bool startImages();
/// SDL_ttf.
bool startFonts();
/// The audio device through SDL_mixer. Headless runs ask for SDL's dummy driver, which plays nothing;
/// a window whose machine has no sound device falls back to it too.
bool startAudio(bool headless);
bool audioStarted();
}  // namespace sdl

}  // namespace quibo
