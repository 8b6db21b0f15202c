#include "platform/media/internal/renderer_image_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/media/image.h"
#include "platform/media/internal/image_surface.h"
#include "platform/media/internal/memory_release.h"

namespace quibo {

namespace {

// A prepared size of more pixels than the screen has (and at least this many) is made only for its
// part on the screen: so large a picture is mostly off the screen, and making all of it would cost a
// long frame (a 540 × 960 scene's first frame made three 1600 × 420 backdrop layers whole).
constexpr std::size_t kWholeLimitPixels = std::size_t{1} << 16;
// The part made reaches this share of the screen's side beyond the screen on every side, so that a
// picture moving a few pixels a frame (a backdrop layer) is made anew only every few seconds.
constexpr int kWindowMarginShare = 8;

// Float to int the way SDL's software renderer turns a target rectangle into pixels (truncation);
// false when the value is out of int range.
bool truncated(float value, int& out) {
  if (!(std::fabs(value) < 1.0e9f)) return false;
  out = static_cast<int>(value);
  return true;
}

// `box` clipped to a width × height area.
PixelBox clipped(PixelBox box, int width, int height) {
  const int x0 = std::clamp(box.x, 0, width), y0 = std::clamp(box.y, 0, height);
  const int x1 = std::clamp(box.x + box.width, x0, width), y1 = std::clamp(box.y + box.height, y0, height);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Whether `outer` holds all of `inner`.
bool holds(const PixelBox& outer, const PixelBox& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// A tint's colour and a backdrop as one number, to tell whether a picture keeps its look.
std::uint64_t lookKey(ImageTint tint, const std::optional<SDL_Color>& backdrop) {
  std::uint64_t key = (std::uint64_t{tint.r} << 16) | (std::uint64_t{tint.g} << 8) | tint.b;
  if (backdrop) key |= (std::uint64_t{1} << 48) | (std::uint64_t{backdrop->r} << 40) | (std::uint64_t{backdrop->g} << 32) | (std::uint64_t{backdrop->b} << 24);
  return key;
}

}  // namespace

RendererImageCache::RendererImageCache(SDL_Renderer* renderer, bool software, bool bandWorkers)
    : renderer_(renderer),
      software_(software),
      workers_(software && bandWorkers ? BandWorkers::threadsForThisMachine() : 0) {}

RendererImageCache::~RendererImageCache() = default;

RendererImageCache::Entry& RendererImageCache::entryFor(const Image& image) {
  auto [it, added] = entries_.try_emplace(&image);
  Entry& entry = it->second;
  if (added || entry.image.expired()) {
    // Not added: the picture this was made for is gone, and a new one has its address.
    entry.texture.reset();
    dropAllPrepared(entry);
    entry.image = image.weak_from_this();
  }
  return entry;
}

SDL_Texture* RendererImageCache::texture(const Image& image) {
  Entry& entry = entryFor(image);
  if (!entry.texture) {
    if (SurfacePtr pixels = surfaceOf(image)) {
      // A software renderer draws into ARGB8888: a texture in that format blends without swapping
      // channels at every draw.
      if (software_) pixels.reset(SDL_ConvertSurfaceFormat(pixels.get(), SDL_PIXELFORMAT_ARGB8888, 0));
      if (pixels) entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, pixels.get()));
    }
    if (entry.texture) SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
  }
  return entry.texture.get();
}

const PreparedImage* RendererImageCache::prepared(const Image& image, PixelBox region, int width, int height, PixelBox window,
                                                  const PreparedLook& look, PixelBox reach) {
  region = clipped(region, image.width(), image.height());
  if (region.width <= 0 || region.height <= 0 || width <= 0 || height <= 0) return nullptr;
  if (window.width == 0 && window.height == 0) window = {0, 0, width, height};
  window = clipped(window, width, height);
  if (window.width <= 0 || window.height <= 0) return nullptr;
  if (static_cast<std::size_t>(window.width) > kPreparedBudgetBytes / 2 / 4 / static_cast<std::size_t>(window.height))
    return nullptr;
  Entry& entry = entryFor(image);
  ++useClock_;
  // A part made earlier serves as long as it holds the part wanted now: a picture leaving the screen
  // needs no new part; what lies off the screen SDL clips away.
  for (Prepared& p : entry.prepared)
    if (p.region == region && p.width == width && p.height == height && holds(p.window, window) && p.look == look) {
      p.lastUse = useClock_;
      p.drawnInFrame = frame_;
      return &p.image;
    }
  if (reach.width > 0 && reach.height > 0) {
    reach = clipped(reach, width, height);
    if (holds(reach, window) && static_cast<std::size_t>(reach.width) <= kPreparedBudgetBytes / 2 / 4 / static_cast<std::size_t>(reach.height))
      window = reach;
  }
  if (releaseBeforeLarge_ && static_cast<std::size_t>(window.width) * static_cast<std::size_t>(window.height) * 4 >= kReleaseBeforeBytes)
    returnFreeMemory();
  std::optional<PreparedImage> made = prepareImage(renderer_, workers_, image, region, width, height, window, look);
  if (!made) return nullptr;
  if (made->servesEveryColumn()) window = {0, window.y, width, window.height};
  makeRoomFor(made->bytes);
  preparedTotal_ += made->bytes;
  entry.prepared.push_back({region, width, height, window, look, useClock_, frame_, frame_, std::move(*made)});
  return &entry.prepared.back().image;
}

void RendererImageCache::makeRoomFor(std::size_t bytes) {
  if (preparedTotal_ > 0 && preparedTotal_ + bytes > kPreparedBudgetBytes) dropUnused();
  while (preparedTotal_ > 0 && preparedTotal_ + bytes > kPreparedBudgetBytes) {
    Entry* owner = nullptr;
    std::size_t index = 0;
    std::uint64_t oldest = std::numeric_limits<std::uint64_t>::max();
    for (auto& [image, entry] : entries_)
      for (std::size_t i = 0; i < entry.prepared.size(); ++i)
        if (entry.prepared[i].lastUse < oldest) {
          oldest = entry.prepared[i].lastUse;
          owner = &entry;
          index = i;
        }
    if (!owner) return;
    dropPrepared(*owner, index);
  }
}

void RendererImageCache::dropPrepared(Entry& entry, std::size_t index) {
  preparedTotal_ -= entry.prepared[index].image.bytes;
  entry.prepared.erase(entry.prepared.begin() + static_cast<std::ptrdiff_t>(index));
}

void RendererImageCache::dropAllPrepared(Entry& entry) {
  while (!entry.prepared.empty()) dropPrepared(entry, entry.prepared.size() - 1);
}

void RendererImageCache::frameStarted() {
  dropUnused();
  ++frame_;
  for (auto& [image, entry] : entries_) {
    for (std::size_t i = entry.prepared.size(); i-- > 0;)
      if (entry.prepared[i].drawnInFrame + kUndrawnFrames < frame_) dropPrepared(entry, i);
    entry.looksBefore.swap(entry.looksNow);
    entry.looksNow.clear();
  }
}

void RendererImageCache::dropUnused() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.image.expired()) {
      dropAllPrepared(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void RendererImageCache::draw(const Image& image, PixelBox source, float targetX, float targetY, float targetWidth,
                              float targetHeight, ImageTint tint, std::optional<SDL_Color> backdrop) {
  int x = 0, y = 0, width = 0, height = 0;
  const PreparedImage* made = nullptr;
  PreparedLook look;
  if (software_ && truncated(targetX, x) && truncated(targetY, y) && truncated(targetWidth, width) && truncated(targetHeight, height)) {
    if (width <= 0 || height <= 0) return;  // SDL fills no pixel of such a rectangle either
    PixelBox window{0, 0, width, height}, reach;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    int screenWidth = 0, screenHeight = 0;
    if (pixels > kWholeLimitPixels) SDL_GetRendererOutputSize(renderer_, &screenWidth, &screenHeight);
    if (pixels > kWholeLimitPixels && pixels > static_cast<std::size_t>(screenWidth) * static_cast<std::size_t>(screenHeight)) {
      const int left = std::max(0, -x), top = std::max(0, -y);
      const int right = std::min(width, screenWidth - x), bottom = std::min(height, screenHeight - y);
      if (right <= left || bottom <= top) return;  // nothing of it is on the screen
      window = {left, top, right - left, bottom - top};
      const int marginX = screenWidth / kWindowMarginShare, marginY = screenHeight / kWindowMarginShare;
      reach = {left - marginX, top - marginY, right - left + 2 * marginX, bottom - top + 2 * marginY};
    }
    // A steady look goes into the prepared copy; a changing one would make a copy a frame.
    if (tint.a != 255) backdrop.reset();  // a faded picture lets the backdrop through: blended as drawn
    Entry& entry = entryFor(image);
    const std::uint64_t key = lookKey(tint, backdrop);
    if (std::find(entry.looksNow.begin(), entry.looksNow.end(), key) == entry.looksNow.end()) entry.looksNow.push_back(key);
    // A first draw at this size has a copy made anyway: it takes the look at once, and so does every
    // other look the picture is drawn with at this size in that frame (layers of one picture, each
    // tinted its own way): they are as steady as the first one.
    const PixelBox region = clipped(source, image.width(), image.height());
    const auto atThisSize = [&](const Prepared& p) { return p.width == width && p.height == height && p.region == region; };
    const bool firstAtSize = std::none_of(entry.prepared.begin(), entry.prepared.end(),
                                          [&](const Prepared& p) { return atThisSize(p) && p.madeInFrame != frame_; });
    // A copy that already has the look costs nothing more to draw from, however long ago it was used.
    const PreparedLook wanted{tint.r, tint.g, tint.b, backdrop};
    const bool lookMade = std::any_of(entry.prepared.begin(), entry.prepared.end(), [&](const Prepared& p) { return atThisSize(p) && p.look == wanted; });
    if (firstAtSize || lookMade || key == lookKey({}, std::nullopt) ||
        std::find(entry.looksBefore.begin(), entry.looksBefore.end(), key) != entry.looksBefore.end()) {
      look = {tint.r, tint.g, tint.b, backdrop};
      tint.r = tint.g = tint.b = 255;
    }
    made = prepared(image, source, width, height, window, look, reach);
  }
  if (made) {
    for (const PreparedImage::Layer* layer : {&made->opaque, &made->blended})
      if (SDL_Texture* texture = layer->texture.get()) {
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
        // An opaque piece drawn at full alpha is the same copied as blended, and copying is much cheaper.
        const bool copy = layer == &made->opaque && tint.a == 255;
        SDL_SetTextureBlendMode(texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      }
    int screenWidth = 0, screenHeight = 0;
    if (made->servesEveryColumn()) SDL_GetRendererOutputSize(renderer_, &screenWidth, &screenHeight);
    for (const PreparedImage::Piece& piece : made->pieces) {
      const PreparedImage::Layer& layer = piece.opaque ? made->opaque : made->blended;
      if (!made->columnStarts.empty()) {
        // Each of the region's columns stretched over its own columns, cut to the screen here: SDL
        // would stretch a rectangle crossing the screen's edge through a scratch surface.
        const int top = std::max(y + piece.area.y, 0), bottom = std::min(y + piece.area.y + piece.area.height, screenHeight);
        for (std::size_t j = 0; j + 1 < made->columnStarts.size() && top < bottom; ++j) {
          const int left = std::max(x + made->columnStarts[j], 0), right = std::min(x + made->columnStarts[j + 1], screenWidth);
          if (right <= left) continue;
          const SDL_Rect from{static_cast<int>(j), top - y - layer.box.y, 1, bottom - top};
          const SDL_Rect to{left, top, right - left, bottom - top};
          SDL_RenderCopy(renderer_, layer.texture.get(), &from, &to);
        }
        continue;
      }
      if (made->stripWidth == 0) {
        const SDL_Rect from{piece.area.x - layer.box.x, piece.area.y - layer.box.y, piece.area.width, piece.area.height};
        const SDL_Rect to{x + piece.area.x, y + piece.area.y, piece.area.width, piece.area.height};
        SDL_RenderCopy(renderer_, layer.texture.get(), &from, &to);
        continue;
      }
      // The strip side by side over the piece's part on the screen: every column of it looks the same.
      const int right = std::min(x + piece.area.x + piece.area.width, screenWidth);
      for (int left = std::max(x + piece.area.x, 0); left < right; left += made->stripWidth) {
        const int stripWidth = std::min(made->stripWidth, right - left);
        const SDL_Rect from{0, piece.area.y - layer.box.y, stripWidth, piece.area.height};
        const SDL_Rect to{left, y + piece.area.y, stripWidth, piece.area.height};
        SDL_RenderCopy(renderer_, layer.texture.get(), &from, &to);
      }
    }
    return;
  }
  SDL_Texture* whole = texture(image);
  if (!whole) return;
  tint.r = look.r == 255 ? tint.r : look.r;  // no prepared copy took the tint after all
  tint.g = look.g == 255 ? tint.g : look.g;
  tint.b = look.b == 255 ? tint.b : look.b;
  SDL_SetTextureColorMod(whole, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(whole, tint.a);
  const SDL_Rect from{source.x, source.y, source.width, source.height};
  const SDL_FRect to{targetX, targetY, targetWidth, targetHeight};
  SDL_RenderCopyF(renderer_, whole, &from, &to);
}

}  // namespace quibo
