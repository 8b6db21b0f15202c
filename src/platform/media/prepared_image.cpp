#include "platform/media/prepared_image.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "platform/media/image.h"

namespace quibo {

namespace {

// Pixels that are written before they are read: made without being zeroed first (a full-screen
// picture is 2 to 8 MB, and the first frame of a scene prepares dozens).
template <typename T>
struct Uninitialised : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = Uninitialised<U>;
  };
  using std::allocator<T>::allocator;
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using Pixels = std::vector<Uint32, Uninitialised<Uint32>>;

// The side of the squares a picture is cut into to find its transparent and opaque parts.
constexpr int kPieceSide = 16;

std::size_t bytesOf(int width, int height) { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; }

// The part `window` of `region` of an RGBA picture resampled to width × height RGBA32 pixels, the way
// SDL's scaled blits sample: 16.16 fixed-point steps of source/destination, starting half a step in.
Pixels resample(const Image& from, PixelBox region, int width, int height, PixelBox window) {
  Pixels out(static_cast<std::size_t>(window.width) * static_cast<std::size_t>(window.height));
  const auto stepX = static_cast<Uint32>((static_cast<Uint64>(region.width) << 16) / static_cast<Uint64>(width));
  const auto stepY = static_cast<Uint32>((static_cast<Uint64>(region.height) << 16) / static_cast<Uint64>(height));
  std::vector<std::size_t> columns;
  for (int x = window.x; x < window.x + window.width; ++x)
    columns.push_back(static_cast<std::size_t>(region.x + static_cast<int>((stepX / 2 + static_cast<Uint64>(x) * stepX) >> 16)) * 4);
  const std::uint8_t* pixels = from.rgba().data();
  const std::size_t pitch = static_cast<std::size_t>(from.width()) * 4;
  Uint32* target = out.data();
  for (int y = window.y; y < window.y + window.height; ++y) {
    const int sourceY = region.y + static_cast<int>((stepY / 2 + static_cast<Uint64>(y) * stepY) >> 16);
    const std::uint8_t* row = pixels + static_cast<std::size_t>(sourceY) * pitch;
    for (std::size_t column : columns) std::memcpy(target++, row + column, 4);
  }
  return out;
}

// The alpha of an RGBA32 pixel read as one 32-bit value.
Uint32 alphaOf(Uint32 rgba) { return SDL_BYTEORDER == SDL_LIL_ENDIAN ? rgba >> 24 : rgba & 0xffu; }

// The parts of a width × height picture with any visible pixel: squares of kPieceSide that are all
// transparent are left out, neighbouring squares of the same kind (all opaque, or mixed) are joined
// along a band, and a band whose pieces line up with the band above extends those pieces down.
std::vector<PreparedImage::Piece> findPieces(const Pixels& pixels, int width, int height) {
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
TexturePtr layerTexture(SDL_Renderer* renderer, const Pixels& pixels, int width, PixelBox box, Uint32 format) {
  TexturePtr texture(SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, box.width, box.height));
  if (!texture) return nullptr;
  const Uint32* first = pixels.data() + static_cast<std::size_t>(box.y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(box.x);
  // Written straight into the texture's own pixels, converted on the way when the format asks for it.
  void* target = nullptr;
  int targetPitch = 0;
  if (SDL_LockTexture(texture.get(), nullptr, &target, &targetPitch) != 0) return nullptr;
  const int result = SDL_ConvertPixels(box.width, box.height, SDL_PIXELFORMAT_RGBA32, first, width * 4, format, target, targetPitch);
  SDL_UnlockTexture(texture.get());
  if (result != 0) return nullptr;
  return texture;
}

// The colour tint of `look` multiplied into the RGBA32 `pixels` as a colour mod in SDL's blits does:
// each channel times the mod, divided by 255.
void applyTint(Pixels& pixels, const PreparedLook& look) {
  if (look.r == 255 && look.g == 255 && look.b == 255) return;
  const std::uint8_t mod[3] = {look.r, look.g, look.b};
  for (Uint32& p : pixels) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(&p);  // r, g, b, a in memory order
    for (int c = 0; c < 3; ++c) bytes[c] = static_cast<std::uint8_t>(bytes[c] * mod[c] / 255);
  }
}

// The width × height RGBA32 `pixels` blended by SDL's own blit onto `backdrop`, straight into an
// opaque texture in the target's format: the values drawing them onto a screen cleared to that colour
// gives, all of it one opaque piece. Nothing when SDL cannot do it.
std::optional<PreparedImage> onBackdrop(SDL_Renderer* renderer, Pixels& pixels, PixelBox window, SDL_Color backdrop) {
  PreparedImage made;
  made.pieces = {{window, true}};
  made.opaque.box = window;
  made.bytes = bytesOf(window.width, window.height);
  made.opaque.texture.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, window.width, window.height));
  if (!made.opaque.texture) return std::nullopt;
  void* target = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(made.opaque.texture.get(), nullptr, &target, &pitch) != 0) return std::nullopt;
  const SurfacePtr from(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), window.width, window.height, 32, window.width * 4,
                                                          SDL_PIXELFORMAT_RGBA32));
  const SurfacePtr to(SDL_CreateRGBSurfaceWithFormatFrom(target, window.width, window.height, 32, pitch, SDL_PIXELFORMAT_ARGB8888));
  bool blended = from && to && SDL_FillRect(to.get(), nullptr, SDL_MapRGBA(to->format, backdrop.r, backdrop.g, backdrop.b, 255)) == 0 &&
                 SDL_SetSurfaceBlendMode(from.get(), SDL_BLENDMODE_BLEND) == 0 && SDL_BlitSurface(from.get(), nullptr, to.get(), nullptr) == 0;
  if (blended)
    for (int y = 0; y < window.height; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(target) + static_cast<std::ptrdiff_t>(y) * pitch);
      for (int x = 0; x < window.width; ++x) row[x] |= 0xff000000u;  // ARGB8888: opaque whatever the blend's rounding
    }
  SDL_UnlockTexture(made.opaque.texture.get());
  if (!blended) return std::nullopt;
  return made;
}

}  // namespace

std::optional<PreparedImage> prepareImage(SDL_Renderer* renderer, const Image& image, PixelBox region, int width, int height,
                                          PixelBox window, const PreparedLook& look) {
  Pixels pixels = resample(image, region, width, height, window);
  applyTint(pixels, look);
  if (look.backdrop) return onBackdrop(renderer, pixels, window, *look.backdrop);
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
    if (!layer->texture) return std::nullopt;
  }
  return made;
}

}  // namespace quibo
