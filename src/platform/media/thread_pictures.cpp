/*
 * Keeps one TextureCache per thread, made on the thread's first call.
 */
#include "platform/media/thread_pictures.h"

#include <SDL.h>

namespace quibo {

namespace {
struct ThreadPictures {
  std::shared_ptr<TextureCache> pictures = std::make_shared<TextureCache>();
  ~ThreadPictures() {
    // Reset here because members are destroyed only after this body, past SDL's cleanup.
    pictures.reset();
    SDL_TLSCleanup();
  }
};
}  // namespace

std::shared_ptr<TextureCache> threadPictures() {
  thread_local ThreadPictures held;
  return held.pictures;
}

}  // namespace quibo
