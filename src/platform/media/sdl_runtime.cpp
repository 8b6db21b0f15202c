/*
 * Starts SDL's parts on demand, each tried once per process, with failure remembered as firmly as
 * success.
 */
#include "platform/media/sdl_runtime.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

namespace quibo::sdl {

namespace {
bool audioIsOpen = false;
}  // namespace

bool startVideo() {
  static const bool started = [] {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // A failed start with game controllers is retried without them, so only video, events and
    // timer are required.
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER) == 0 ||
           SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
  }();
  return started;
}

bool startImages() {
  static const bool started = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  return started;
}

bool startFonts() {
  static const bool started = TTF_Init() == 0;
  return started;
}

bool startAudio(bool headless) {
  static bool tried = false;
  // The first call decides: a later one gets its result whatever `headless` says.
  if (tried) return audioIsOpen;
  tried = true;
  if (headless) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto open = [] {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
    // Shut down again so that the second attempt's init reads SDL_AUDIODRIVER anew; a subsystem
    // still running would keep its driver.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  };
  audioIsOpen = open();
  if (!audioIsOpen && !headless) {
    // No sound card: play into SDL's dummy device, so that sources behave as with a real one.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    audioIsOpen = open();
  }
  if (audioIsOpen) Mix_AllocateChannels(16);
  return audioIsOpen;
}

bool audioStarted() { return audioIsOpen; }

}  // namespace quibo::sdl
