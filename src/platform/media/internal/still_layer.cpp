#include "platform/media/internal/still_layer.h"

#include <algorithm>

namespace quibo {

namespace {
std::size_t sharedFirst(const std::vector<WorldDraw>& a, const std::vector<WorldDraw>& b) {
  return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
}
}  // namespace

std::size_t StillLayer::covered(const std::vector<WorldDraw>& draws, int width, int height, SDL_Color clearColour) {
  if (width != width_ || height != height_) {
    clear();
    texture_.reset();
  }
  // The layer holds the clear colour wherever its draws leave it showing.
  if (clearColour.r != clear_.r || clearColour.g != clear_.g || clearColour.b != clear_.b) {
    clear();
    before_.clear();
    stableBefore_ = 0;
  }
  clear_ = clearColour;
  // The first draws this frame shares with the frame before; kept once they have stayed so for two
  // frames, so a layer is not kept again every frame while something among them moves.
  const std::size_t stable = sharedFirst(draws, before_);
  const bool still = !kept_.empty() && draws.size() >= kept_.size() && std::equal(kept_.begin(), kept_.end(), draws.begin());
  if (!still) clear();
  keepAfter_ = stable >= kLeastDraws && stable == stableBefore_ && stable > kept_.size() ? stable : 0;
  stableBefore_ = stable;
  width_ = width;
  height_ = height;
  return kept_.size();
}

void StillLayer::copy(SDL_Renderer* renderer) const {
  if (texture_) SDL_RenderCopy(renderer, texture_.get(), nullptr, nullptr);
}

void StillLayer::keep(SDL_Renderer* renderer, const std::vector<WorldDraw>& draws) {
  if (keepAfter_ == 0 || keepAfter_ > draws.size()) return;
  if (!texture_) {
    texture_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_));
    if (!texture_) return;
    SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_.get(), nullptr, &pixels, &pitch) != 0) return clear();
  const bool read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
  SDL_UnlockTexture(texture_.get());
  if (!read) return clear();
  kept_.assign(draws.begin(), draws.begin() + static_cast<std::ptrdiff_t>(keepAfter_));
}

void StillLayer::frameDrawn(const std::vector<WorldDraw>& draws) { before_ = draws; }

void StillLayer::clear() { kept_.clear(); }

}  // namespace quibo
