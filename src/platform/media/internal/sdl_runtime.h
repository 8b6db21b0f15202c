#pragma once

#include "platform/platform_capabilities.h"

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
/// Opens the audio device through SDL_mixer. Headless runs ask for SDL's dummy driver, which plays
/// nothing, and have it when this returns; a window's device opens as `opening` says (on a thread of
/// its own, so that the window shows without waiting for it, or at once), and a machine with no
/// sound device falls back to the dummy driver too.
void startAudio(bool headless, PlatformCapabilities::AudioOpening opening);
/// Whether the device is open, without waiting: false while a window's device is still opening, as
/// without a device (nothing is decoded, nothing is paused). Frame thread only.
bool audioStarted();
/// Whether the device is open, once a window's device still opening has opened (or failed): for a
/// sound that is to play now. Frame thread only.
bool waitForAudio();
}  // namespace sdl

}  // namespace quibo
