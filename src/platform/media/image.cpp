#include "platform/media/image.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

namespace quibo {

namespace {
std::uint64_t liveGeneration = 0;

// Prepared sizes: the side of the squares a picture is cut into to find its transparent and opaque
// parts, and the process-wide bookkeeping of the budget.
constexpr int kPieceSide = 16;
// A prepared size of more pixels than this is made only for its part on the screen: so large a picture
// is mostly off the screen, and making all of it would cost a long frame.
constexpr std::size_t kWholeLimitPixels = std::size_t{1} << 21;
std::uint64_t useClock = 0;
std::size_t preparedTotal = 0;
std::set<Image*>& preparedOwners() {
  // Never destroyed: pictures held in other statics (the texture cache) are freed after it would be.
  static auto* owners = new std::set<Image*>;
  return *owners;
}

std::size_t bytesOf(int width, int height) { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; }

// The part `window` of `region` of an RGBA32 surface resampled to width × height RGBA32 pixels, the
// way SDL's scaled blits sample: 16.16 fixed-point steps of source/destination, starting half a step in.
std::vector<Uint32> resample(const SDL_Surface& from, PixelBox region, int width, int height, PixelBox window) {
  std::vector<Uint32> out(static_cast<std::size_t>(window.width) * static_cast<std::size_t>(window.height));
  const auto stepX = static_cast<Uint32>((static_cast<Uint64>(region.width) << 16) / static_cast<Uint64>(width));
  const auto stepY = static_cast<Uint32>((static_cast<Uint64>(region.height) << 16) / static_cast<Uint64>(height));
  std::vector<int> columns;
  for (int x = window.x; x < window.x + window.width; ++x)
    columns.push_back(region.x + static_cast<int>((stepX / 2 + static_cast<Uint64>(x) * stepX) >> 16));
  Uint32* target = out.data();
  for (int y = window.y; y < window.y + window.height; ++y) {
    const int sourceY = region.y + static_cast<int>((stepY / 2 + static_cast<Uint64>(y) * stepY) >> 16);
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from.pixels) + static_cast<std::ptrdiff_t>(sourceY) * from.pitch);
    for (int column : columns) *target++ = row[column];
  }
  return out;
}

// The alpha of an RGBA32 pixel read as one 32-bit value.
Uint32 alphaOf(Uint32 rgba) { return SDL_BYTEORDER == SDL_LIL_ENDIAN ? rgba >> 24 : rgba & 0xffu; }

// The parts of a width × height picture with any visible pixel: squares of kPieceSide that are all
// transparent are left out, neighbouring squares of the same kind (all opaque, or mixed) are joined
// along a band, and a band whose pieces line up with the band above extends those pieces down.
std::vector<PreparedImage::Piece> findPieces(const std::vector<Uint32>& pixels, int width, int height) {
  std::vector<PreparedImage::Piece> pieces;
  std::size_t bandAbove = 0;  // index of the first piece of the band above
  for (int top = 0; top < height; top += kPieceSide) {
    const int bandHeight = std::min(kPieceSide, height - top);
    std::vector<PreparedImage::Piece> band;
    for (int left = 0; left < width; left += kPieceSide) {
      const int squareWidth = std::min(kPieceSide, width - left);
      bool anyVisible = false, allOpaque = true;
      for (int y = top; y < top + bandHeight; ++y)
        for (int x = left; x < left + squareWidth; ++x) {
          const Uint32 alpha = alphaOf(pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]);
          anyVisible = anyVisible || alpha != 0;
          allOpaque = allOpaque && alpha == 255;
        }
      if (!anyVisible) continue;
      if (!band.empty() && band.back().opaque == allOpaque && band.back().area.x + band.back().area.width == left)
        band.back().area.width += squareWidth;
      else
        band.push_back({{left, top, squareWidth, bandHeight}, allOpaque});
    }
    const bool linesUp = !band.empty() && pieces.size() - bandAbove == band.size() &&
                         std::equal(band.begin(), band.end(), pieces.begin() + static_cast<std::ptrdiff_t>(bandAbove),
                                    [&](const PreparedImage::Piece& below, const PreparedImage::Piece& above) {
                                      return below.opaque == above.opaque && below.area.x == above.area.x &&
                                             below.area.width == above.area.width && above.area.y + above.area.height == top;
                                    });
    if (linesUp) {
      for (std::size_t i = bandAbove; i < pieces.size(); ++i) pieces[i].area.height += bandHeight;
    } else {
      bandAbove = pieces.size();
      pieces.insert(pieces.end(), band.begin(), band.end());
    }
  }
  return pieces;
}

// The smallest box holding the pieces of one kind; empty when there is none.
PixelBox boundsOf(const std::vector<PreparedImage::Piece>& pieces, bool opaque) {
  int x0 = std::numeric_limits<int>::max(), y0 = x0, x1 = std::numeric_limits<int>::min(), y1 = x1;
  for (const auto& piece : pieces)
    if (piece.opaque == opaque) {
      x0 = std::min(x0, piece.area.x);
      y0 = std::min(y0, piece.area.y);
      x1 = std::max(x1, piece.area.x + piece.area.width);
      y1 = std::max(y1, piece.area.y + piece.area.height);
    }
  return x1 < x0 ? PixelBox{} : PixelBox{x0, y0, x1 - x0, y1 - y0};
}

// A texture of `format` holding `box` of the width-wide RGBA32 `pixels`; nullptr when it cannot be made.
SDL_Texture* layerTexture(SDL_Renderer* renderer, const std::vector<Uint32>& pixels, int width, PixelBox box, Uint32 format) {
  SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, box.width, box.height);
  if (!texture) return nullptr;
  const Uint32* first = pixels.data() + static_cast<std::size_t>(box.y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(box.x);
  const int pitch = width * 4;
  int result = 0;
  if (format == SDL_PIXELFORMAT_RGBA32) {
    result = SDL_UpdateTexture(texture, nullptr, first, pitch);
  } else {
    std::vector<Uint32> converted(static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height));
    result = SDL_ConvertPixels(box.width, box.height, SDL_PIXELFORMAT_RGBA32, first, pitch, format, converted.data(), box.width * 4);
    if (result == 0) result = SDL_UpdateTexture(texture, nullptr, converted.data(), box.width * 4);
  }
  if (result != 0) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  return texture;
}

// Float to int the way SDL's software renderer turns a target rectangle into pixels (truncation);
// false when the value is out of int range.
bool truncated(float value, int& out) {
  if (!(std::fabs(value) < 1.0e9f)) return false;
  out = static_cast<int>(value);
  return true;
}

SDL_Surface* toRgba(SDL_Surface* surface) {
  if (surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  return converted;
}
}  // namespace

std::shared_ptr<Image> Image::adopt(std::string name, SDL_Surface* surface) {
  if (!surface) return nullptr;
  surface = toRgba(surface);
  if (!surface) return nullptr;
  std::shared_ptr<Image> image(new Image());
  image->name_ = std::move(name);
  image->surface_ = surface;
  image->width_ = surface->w;
  image->height_ = surface->h;
  SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
  return image;
}

std::shared_ptr<Image> Image::fromRgba(std::string name, int width, int height, std::span<const std::uint8_t> rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    return nullptr;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  const auto rowBytes = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch),
                rgba.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
  return adopt(std::move(name), surface);
}

std::shared_ptr<Image> Image::placeholder(std::string name, int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
      std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
      p[0] = magenta ? 255 : 0;
      p[1] = 0;
      p[2] = magenta ? 255 : 0;
      p[3] = 255;
    }
  auto image = fromRgba(std::move(name), width, height, pixels);
  if (image) image->placeholder_ = true;
  return image;
}

void Image::setLiveRendererGeneration(std::uint64_t generation) { liveGeneration = generation; }

Image::~Image() {
  // A renderer frees its textures with itself: only a texture of the live renderer is freed here.
  if (texture_ && textureGeneration_ == liveGeneration) SDL_DestroyTexture(texture_);
  dropAllPrepared();
  if (surface_) SDL_FreeSurface(surface_);
}

std::uint32_t Image::pixelRgba(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
  const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

SDL_Texture* Image::textureFor(SDL_Renderer* renderer, std::uint64_t generation) {
  if (texture_ && textureRenderer_ == renderer && textureGeneration_ == generation) return texture_;
  if (texture_ && textureGeneration_ == liveGeneration) SDL_DestroyTexture(texture_);
  texture_ = surface_ ? SDL_CreateTextureFromSurface(renderer, surface_) : nullptr;
  if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  textureRenderer_ = renderer;
  textureGeneration_ = generation;
  return texture_;
}

std::size_t Image::preparedBytes() { return preparedTotal; }

const PreparedImage* Image::preparedFor(SDL_Renderer* renderer, std::uint64_t generation, PixelBox region, int width, int height,
                                        PixelBox window) {
  const int x0 = std::clamp(region.x, 0, width_), y0 = std::clamp(region.y, 0, height_);
  const int x1 = std::clamp(region.x + region.width, x0, width_), y1 = std::clamp(region.y + region.height, y0, height_);
  region = {x0, y0, x1 - x0, y1 - y0};
  if (!surface_ || region.width <= 0 || region.height <= 0 || width <= 0 || height <= 0) return nullptr;
  if (window.width == 0 && window.height == 0) window = {0, 0, width, height};
  const int wx0 = std::clamp(window.x, 0, width), wy0 = std::clamp(window.y, 0, height);
  const int wx1 = std::clamp(window.x + window.width, wx0, width), wy1 = std::clamp(window.y + window.height, wy0, height);
  window = {wx0, wy0, wx1 - wx0, wy1 - wy0};
  if (window.width <= 0 || window.height <= 0) return nullptr;
  if (static_cast<std::size_t>(window.width) > kPreparedBudgetBytes / 2 / 4 / static_cast<std::size_t>(window.height))
    return nullptr;
  if (preparedRenderer_ != renderer || preparedGeneration_ != generation) {
    dropAllPrepared();
    preparedRenderer_ = renderer;
    preparedGeneration_ = generation;
  }
  ++useClock;
  for (Prepared& p : prepared_)
    if (p.region == region && p.width == width && p.height == height && p.window == window) {
      p.lastUse = useClock;
      return &p.image;
    }
  const std::vector<Uint32> pixels = resample(*surface_, region, width, height, window);
  PreparedImage made;
  made.pieces = findPieces(pixels, window.width, window.height);
  for (auto& piece : made.pieces) {
    piece.area.x += window.x;
    piece.area.y += window.y;
  }
  made.opaque.box = boundsOf(made.pieces, true);
  made.blended.box = boundsOf(made.pieces, false);
  made.bytes = bytesOf(made.opaque.box.width, made.opaque.box.height) + bytesOf(made.blended.box.width, made.blended.box.height);
  // The software renderer draws into ARGB8888 and makes its own textures of RGBA32 pictures in that byte order.
  for (auto [layer, format] : {std::pair{&made.opaque, Uint32{SDL_PIXELFORMAT_ARGB8888}}, std::pair{&made.blended, Uint32{SDL_PIXELFORMAT_RGBA32}}}) {
    if (layer->box.width == 0) continue;
    const PixelBox inWindow{layer->box.x - window.x, layer->box.y - window.y, layer->box.width, layer->box.height};
    layer->texture = layerTexture(renderer, pixels, window.width, inWindow, format);
    if (!layer->texture) {
      if (made.opaque.texture) SDL_DestroyTexture(made.opaque.texture);
      return nullptr;
    }
  }
  // A part of a size replaces the other parts of that size: the picture has moved on the screen.
  if (window != PixelBox{0, 0, width, height})
    for (std::size_t i = prepared_.size(); i-- > 0;)
      if (prepared_[i].region == region && prepared_[i].width == width && prepared_[i].height == height) dropPrepared(i);
  makeRoomFor(made.bytes);
  prepared_.push_back({region, width, height, window, useClock, std::move(made)});
  preparedTotal += prepared_.back().image.bytes;
  preparedOwners().insert(this);
  return &prepared_.back().image;
}

void Image::makeRoomFor(std::size_t bytes) {
  while (preparedTotal > 0 && preparedTotal + bytes > kPreparedBudgetBytes) {
    Image* owner = nullptr;
    std::size_t index = 0;
    std::uint64_t oldest = std::numeric_limits<std::uint64_t>::max();
    for (Image* image : preparedOwners())
      for (std::size_t i = 0; i < image->prepared_.size(); ++i)
        if (image->prepared_[i].lastUse < oldest) {
          oldest = image->prepared_[i].lastUse;
          owner = image;
          index = i;
        }
    if (!owner) return;
    owner->dropPrepared(index);
  }
}

void Image::dropPrepared(std::size_t index) {
  PreparedImage& p = prepared_[index].image;
  if (preparedGeneration_ == liveGeneration)
    for (SDL_Texture* texture : {p.opaque.texture, p.blended.texture})
      if (texture) SDL_DestroyTexture(texture);
  preparedTotal -= p.bytes;
  prepared_.erase(prepared_.begin() + static_cast<std::ptrdiff_t>(index));
  if (prepared_.empty()) preparedOwners().erase(this);
}

void Image::dropAllPrepared() {
  while (!prepared_.empty()) dropPrepared(prepared_.size() - 1);
}

void drawImage(SDL_Renderer* renderer, std::uint64_t generation, bool software, Image& image, PixelBox source, float targetX,
               float targetY, float targetWidth, float targetHeight, ImageTint tint) {
  int x = 0, y = 0, width = 0, height = 0;
  const PreparedImage* prepared = nullptr;
  if (software && truncated(targetX, x) && truncated(targetY, y) && truncated(targetWidth, width) && truncated(targetHeight, height)) {
    if (width <= 0 || height <= 0) return;  // SDL fills no pixel of such a rectangle either
    PixelBox window{0, 0, width, height};
    if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > kWholeLimitPixels) {
      int screenWidth = 0, screenHeight = 0;
      SDL_GetRendererOutputSize(renderer, &screenWidth, &screenHeight);
      const int left = std::max(0, -x), top = std::max(0, -y);
      const int right = std::min(width, screenWidth - x), bottom = std::min(height, screenHeight - y);
      if (right <= left || bottom <= top) return;  // nothing of it is on the screen
      window = {left, top, right - left, bottom - top};
    }
    prepared = image.preparedFor(renderer, generation, source, width, height, window);
  }
  if (prepared) {
    for (const PreparedImage::Layer* layer : {&prepared->opaque, &prepared->blended})
      if (layer->texture) {
        SDL_SetTextureColorMod(layer->texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(layer->texture, tint.a);
        // An opaque piece drawn at full alpha is the same copied as blended, and copying is much cheaper.
        const bool copy = layer == &prepared->opaque && tint.a == 255;
        SDL_SetTextureBlendMode(layer->texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      }
    for (const PreparedImage::Piece& piece : prepared->pieces) {
      const PreparedImage::Layer& layer = piece.opaque ? prepared->opaque : prepared->blended;
      const SDL_Rect from{piece.area.x - layer.box.x, piece.area.y - layer.box.y, piece.area.width, piece.area.height};
      const SDL_Rect to{x + piece.area.x, y + piece.area.y, piece.area.width, piece.area.height};
      SDL_RenderCopy(renderer, layer.texture, &from, &to);
    }
    return;
  }
  SDL_Texture* texture = image.textureFor(renderer, generation);
  if (!texture) return;
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  const SDL_Rect from{source.x, source.y, source.width, source.height};
  const SDL_FRect to{targetX, targetY, targetWidth, targetHeight};
  SDL_RenderCopyF(renderer, texture, &from, &to);
}

}  // namespace quibo
