#include "platform/media/internal/sdl_runtime.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <atomic>
#include <thread>

namespace quibo::sdl {

namespace {
bool audioIsOpen = false;

// Opens the audio device with SDL's choice of driver. Touches only SDL's audio subsystem and the
// mixer, so it may run on a thread of its own while the frame thread uses video and events.
bool openAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

// The windowed open, which may take a tenth of a second (a sound server that does not answer, a
// machine without a card), runs here so that the first frame does not wait for it. Its result is
// taken over on the frame thread once `done`; the process keeps the device to its end, so a session
// that ends first waits for the open at exit.
struct BackgroundOpen {
  std::thread thread;
  std::atomic<bool> done{false};
  bool opened = false;  // written before `done`
  ~BackgroundOpen() {
    if (thread.joinable()) thread.join();
  }
};
BackgroundOpen& backgroundOpen() {
  static BackgroundOpen open;
  return open;
}

// Everything after the open, on the frame thread: the fallback to the dummy driver (SDL reads the
// driver's name from the environment, which only the frame thread may change) and the channels.
void finishAudio(bool opened, bool headless) {
  audioIsOpen = opened;
  if (!audioIsOpen && !headless) {
    // No sound card: play into SDL's dummy device, so that sources behave as with a real one.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    audioIsOpen = openAudio();
  }
  if (audioIsOpen) Mix_AllocateChannels(16);
}
}  // namespace

bool startVideo() {
  static const bool started = [] {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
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

void startAudio(bool headless, PlatformCapabilities::AudioOpening opening) {
  static bool tried = false;
  if (tried) return;
  tried = true;
  if (headless) {
    // SDL's dummy driver opens at once: a headless run has its device before its first frame.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    finishAudio(openAudio(), true);
    return;
  }
  if (opening == PlatformCapabilities::AudioOpening::AtOnce) {
    finishAudio(openAudio(), false);
    return;
  }
  BackgroundOpen& open = backgroundOpen();
  open.thread = std::thread([&open] {
    open.opened = openAudio();
    open.done.store(true, std::memory_order_release);
    SDL_TLSCleanup();  // what SDL keeps for a thread it did not start (its error text) goes with the thread
  });
}

bool audioStarted() {
  BackgroundOpen& open = backgroundOpen();
  if (open.thread.joinable() && !open.done.load(std::memory_order_acquire)) return false;
  return waitForAudio();
}

bool waitForAudio() {
  BackgroundOpen& open = backgroundOpen();
  if (open.thread.joinable()) {
    open.thread.join();
    finishAudio(open.opened, false);
  }
  return audioIsOpen;
}

}  // namespace quibo::sdl
