#include "platform/media/internal/still_layer.h"

#include <algorithm>
#include <cmath>

namespace quibo {

namespace {
std::size_t sharedFirst(const std::vector<WorldDraw>& a, const std::vector<WorldDraw>& b) {
  return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end(), drawsTheSame).first - a.begin());
}

// The whole pixels a software renderer draws a float target at (it truncates); false out of int range.
bool truncatedTarget(const SDL_FRect& target, SDL_Rect& pixels) {
  for (const float v : {target.x, target.y, target.w, target.h})
    if (!(std::fabs(v) < 1.0e9f)) return false;
  pixels = {static_cast<int>(target.x), static_cast<int>(target.y), static_cast<int>(target.w), static_cast<int>(target.h)};
  return true;
}
}  // namespace

bool drawsTheSame(const WorldDraw& a, const WorldDraw& b) {
  if (a.image != b.image || a.source != b.source || a.tint.r != b.tint.r || a.tint.g != b.tint.g || a.tint.b != b.tint.b ||
      a.tint.a != b.tint.a || a.angle != b.angle || a.flip != b.flip)
    return false;
  SDL_Rect pixelsA, pixelsB;
  if (a.angle == 0.0f && a.flip == SDL_FLIP_NONE && truncatedTarget(a.target, pixelsA) && truncatedTarget(b.target, pixelsB))
    return pixelsA.x == pixelsB.x && pixelsA.y == pixelsB.y && pixelsA.w == pixelsB.w && pixelsA.h == pixelsB.h;
  return a.target.x == b.target.x && a.target.y == b.target.y && a.target.w == b.target.w && a.target.h == b.target.h &&
         a.centre.x == b.centre.x && a.centre.y == b.centre.y;
}

std::size_t StillLayer::covered(const std::vector<WorldDraw>& draws, int width, int height, SDL_Color clearColour) {
  if (width != width_ || height != height_) {
    clear();
    texture_.reset();
    growLimit_ = kNoLimit;
  }
  // The layer holds the clear colour wherever its draws leave it showing.
  if (clearColour.r != clear_.r || clearColour.g != clear_.g || clearColour.b != clear_.b) {
    clear();
    before_.clear();
    stableBefore_ = 0;
    growLimit_ = kNoLimit;
  }
  clear_ = clearColour;
  if (!kept_.empty()) {
    const std::size_t same = sharedFirst(draws, kept_);
    if (same < kept_.size()) {
      // The draws from `same` on changed under the layer: it is kept below them from now on, unless
      // its first draws changed too, which starts it afresh.
      growLimit_ = same >= kLeastDraws ? same : kNoLimit;
      clear();
    }
  }
  // The first draws this frame shares with the frame before (no more than the layer may stand for);
  // kept once they have stayed so for two frames, so a layer is not kept again every frame while
  // something among them moves.
  const std::size_t stable = std::min(sharedFirst(draws, before_), growLimit_);
  stableFrames_ = stable == stableBefore_ ? stableFrames_ + 1 : 1;
  const int framesToKeep = kept_.empty() ? 2 : kGrowAfterFrames;
  keepAfter_ = stable >= kLeastDraws && stableFrames_ >= framesToKeep && stable > kept_.size() ? stable : 0;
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
