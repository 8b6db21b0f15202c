#include "platform/media/internal/prepared_image.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "platform/media/image.h"
#include "platform/media/internal/band_workers.h"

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

// The rows [first, last) of a window-sized piece of work.
struct Rows {
  int first = 0;
  int last = 0;
};

// The bands a window of `height` rows is cut into for `workers`: whole squares of kPieceSide each, so
// that a band finds its own pieces, about two bands per thread; one band for a small picture, where
// sharing the work out would cost more than it saves.
std::vector<Rows> bandsOf(int width, int height, const BandWorkers& workers) {
  constexpr std::size_t kSharedFromPixels = std::size_t{1} << 16;
  const int squares = (height + kPieceSide - 1) / kPieceSide;
  int perBand = squares;
  if (workers.concurrency() > 1 && static_cast<std::size_t>(width) * static_cast<std::size_t>(height) >= kSharedFromPixels)
    perBand = std::max(1, (squares + 2 * workers.concurrency() - 1) / (2 * workers.concurrency()));
  std::vector<Rows> bands;
  for (int square = 0; square < squares; square += perBand)
    bands.push_back({square * kPieceSide, std::min(height, (square + perBand) * kPieceSide)});
  return bands;
}

// The steps through a picture's region that SDL's scaled blits take: 16.16 fixed-point
// source/destination, starting half a step in.
struct Sampling {
  Uint32 stepY = 0;
  std::vector<std::size_t> columns;  // byte offset in a source row of each window column
  bool consecutive = false;          // the columns are neighbours (a picture drawn at its own width)
};

Sampling samplingOf(PixelBox region, int width, int height, PixelBox window) {
  Sampling sampling;
  const auto stepX = static_cast<Uint32>((static_cast<Uint64>(region.width) << 16) / static_cast<Uint64>(width));
  sampling.stepY = static_cast<Uint32>((static_cast<Uint64>(region.height) << 16) / static_cast<Uint64>(height));
  for (int x = window.x; x < window.x + window.width; ++x)
    sampling.columns.push_back(static_cast<std::size_t>(region.x + static_cast<int>((stepX / 2 + static_cast<Uint64>(x) * stepX) >> 16)) * 4);
  sampling.consecutive = std::adjacent_find(sampling.columns.begin(), sampling.columns.end(),
                                            [](std::size_t a, std::size_t b) { return b != a + 4; }) == sampling.columns.end();
  return sampling;
}

// Rows `rows` of the part `window` of `region` of an RGBA picture resampled into the window-sized
// RGBA32 `out`.
void resampleRows(const Image& from, PixelBox region, PixelBox window, const Sampling& sampling, Rows rows, Pixels& out) {
  const std::uint8_t* pixels = from.rgba().data();
  const std::size_t pitch = static_cast<std::size_t>(from.width()) * 4;
  Uint32* target = out.data() + static_cast<std::size_t>(rows.first) * static_cast<std::size_t>(window.width);
  for (int y = window.y + rows.first; y < window.y + rows.last; ++y) {
    const int sourceY = region.y + static_cast<int>((sampling.stepY / 2 + static_cast<Uint64>(y) * sampling.stepY) >> 16);
    const std::uint8_t* row = pixels + static_cast<std::size_t>(sourceY) * pitch;
    if (sampling.consecutive) {
      std::memcpy(target, row + sampling.columns.front(), sampling.columns.size() * 4);
      target += sampling.columns.size();
      continue;
    }
    for (std::size_t column : sampling.columns) std::memcpy(target++, row + column, 4);
  }
}

// The colour tint of `look` multiplied into rows `rows` of the width-wide RGBA32 `pixels` as a colour
// mod in SDL's blits does: each channel times the mod, divided by 255.
void tintRows(Pixels& pixels, int width, Rows rows, const PreparedLook& look) {
  if (look.r == 255 && look.g == 255 && look.b == 255) return;
  const std::uint8_t mod[3] = {look.r, look.g, look.b};
  // Each channel's 256 products, looked up instead of multiplied and divided at every pixel.
  std::uint8_t times[3][256];
  for (int c = 0; c < 3; ++c)
    for (int v = 0; v < 256; ++v) times[c][v] = static_cast<std::uint8_t>(v * mod[c] / 255);
  const std::size_t begin = static_cast<std::size_t>(rows.first) * static_cast<std::size_t>(width);
  const std::size_t end = static_cast<std::size_t>(rows.last) * static_cast<std::size_t>(width);
  for (std::size_t i = begin; i < end; ++i) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(&pixels[i]);  // r, g, b, a in memory order
    for (int c = 0; c < 3; ++c) bytes[c] = times[c][bytes[c]];
  }
}

// The alpha of an RGBA32 pixel read as one 32-bit value.
Uint32 alphaOf(Uint32 rgba) { return SDL_BYTEORDER == SDL_LIL_ENDIAN ? rgba >> 24 : rgba & 0xffu; }

// The visible squares of kPieceSide along the band of rows from `top` of a width-wide picture:
// squares that are all transparent are left out, and neighbouring squares of the same kind (all
// opaque, or mixed) are joined.
std::vector<PreparedImage::Piece> squaresAlong(const Pixels& pixels, int width, int top, int bandHeight) {
  std::vector<PreparedImage::Piece> band;
  for (int left = 0; left < width; left += kPieceSide) {
    const int squareWidth = std::min(kPieceSide, width - left);
    // The alpha of the pixels OR-ed is not 0 when any is visible; AND-ed it is 255 when all are opaque.
    Uint32 any = 0, all = ~Uint32{0};
    for (int y = top; y < top + bandHeight; ++y) {
      const Uint32* row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(left);
      for (int x = 0; x < squareWidth; ++x) {
        any |= row[x];
        all &= row[x];
      }
    }
    const bool anyVisible = alphaOf(any) != 0, allOpaque = alphaOf(all) == 255;
    if (!anyVisible) continue;
    if (!band.empty() && band.back().opaque == allOpaque && band.back().area.x + band.back().area.width == left)
      band.back().area.width += squareWidth;
    else
      band.push_back({{left, top, squareWidth, bandHeight}, allOpaque});
  }
  return band;
}

// The parts of a picture with any visible pixel, from its bands of squares top to bottom: a band
// whose pieces line up with the band above extends those pieces down.
std::vector<PreparedImage::Piece> joinBands(const std::vector<std::vector<PreparedImage::Piece>>& bands) {
  std::vector<PreparedImage::Piece> pieces;
  std::size_t bandAbove = 0;  // index of the first piece of the band above
  for (const std::vector<PreparedImage::Piece>& band : bands) {
    if (band.empty()) {
      bandAbove = pieces.size();
      continue;
    }
    const int top = band.front().area.y;
    const bool linesUp = pieces.size() - bandAbove == band.size() &&
                         std::equal(band.begin(), band.end(), pieces.begin() + static_cast<std::ptrdiff_t>(bandAbove),
                                    [&](const PreparedImage::Piece& below, const PreparedImage::Piece& above) {
                                      return below.opaque == above.opaque && below.area.x == above.area.x &&
                                             below.area.width == above.area.width && above.area.y + above.area.height == top;
                                    });
    if (linesUp) {
      for (std::size_t i = bandAbove; i < pieces.size(); ++i) pieces[i].area.height += band.front().area.height;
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

// A texture of `format` holding `box` of the window, its own pixels open for writing: it is made on
// the renderer's thread, and its pixels may then be written by any.
class OpenTexture {
 public:
  OpenTexture(SDL_Renderer* renderer, Uint32 format, PixelBox box) : format_(format), box_(box) {
    texture_.reset(SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, box.width, box.height));
    if (texture_ && SDL_LockTexture(texture_.get(), nullptr, &pixels_, &pitch_) != 0) texture_.reset();
  }
  OpenTexture(const OpenTexture&) = delete;
  OpenTexture& operator=(const OpenTexture&) = delete;
  ~OpenTexture() { close(); }

  bool isOpen() const { return texture_ && pixels_; }
  Uint32 format() const { return format_; }
  const PixelBox& box() const { return box_; }
  int pitch() const { return pitch_; }
  /// The texture's row that holds row `windowY` of the window.
  std::uint8_t* row(int windowY) const { return static_cast<std::uint8_t*>(pixels_) + static_cast<std::ptrdiff_t>(windowY - box_.y) * pitch_; }
  /// The texture, its pixels written; nothing is open after it.
  TexturePtr close() {
    if (pixels_) SDL_UnlockTexture(texture_.get());
    pixels_ = nullptr;
    return std::move(texture_);
  }

 private:
  TexturePtr texture_;
  void* pixels_ = nullptr;
  int pitch_ = 0;
  Uint32 format_;
  PixelBox box_;
};

// Rows `rows` of the window-wide RGBA32 `pixels` that fall in the texture's box, converted into it;
// false when SDL cannot convert them.
bool convertRows(const Pixels& pixels, int width, Rows rows, OpenTexture& into) {
  const PixelBox& box = into.box();
  const int first = std::max(rows.first, box.y), last = std::min(rows.last, box.y + box.height);
  if (last <= first) return true;
  const Uint32* from = pixels.data() + static_cast<std::size_t>(first) * static_cast<std::size_t>(width) + static_cast<std::size_t>(box.x);
  return SDL_ConvertPixels(box.width, last - first, SDL_PIXELFORMAT_RGBA32, from, width * 4, into.format(), into.row(first), into.pitch()) == 0;
}

// Rows `rows` of the window-wide RGBA32 `pixels` blended by SDL's own blit onto `backdrop`, into the
// window-sized opaque ARGB8888 texture: the values drawing them onto a screen cleared to that colour
// gives. False when SDL cannot do it.
bool blendRowsOnto(Pixels& pixels, int width, Rows rows, SDL_Color backdrop, OpenTexture& into) {
  const int height = rows.last - rows.first;
  const SurfacePtr from(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data() + static_cast<std::size_t>(rows.first) * static_cast<std::size_t>(width),
                                                          width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32));
  const SurfacePtr to(SDL_CreateRGBSurfaceWithFormatFrom(into.row(rows.first), width, height, 32, into.pitch(), SDL_PIXELFORMAT_ARGB8888));
  const bool blended = from && to && SDL_FillRect(to.get(), nullptr, SDL_MapRGBA(to->format, backdrop.r, backdrop.g, backdrop.b, 255)) == 0 &&
                       SDL_SetSurfaceBlendMode(from.get(), SDL_BLENDMODE_BLEND) == 0 && SDL_BlitSurface(from.get(), nullptr, to.get(), nullptr) == 0;
  if (blended)
    for (int y = rows.first; y < rows.last; ++y) {
      auto* row = reinterpret_cast<Uint32*>(into.row(y));
      for (int x = 0; x < width; ++x) row[x] |= 0xff000000u;  // ARGB8888: opaque whatever the blend's rounding
    }
  return blended;
}

// Runs `work` for every band and tells whether it succeeded for all.
bool everyBand(BandWorkers& workers, const std::vector<Rows>& bands, const std::function<bool(Rows)>& work) {
  std::vector<char> done(bands.size(), 0);
  workers.run(static_cast<int>(bands.size()), [&](int band) { done[static_cast<std::size_t>(band)] = work(bands[static_cast<std::size_t>(band)]); });
  return std::find(done.begin(), done.end(), 0) == done.end();
}

// How wide a strip is made of a picture whose columns all look the same: a few copies of it cover a
// screen, and it holds a tenth or less of the pixels a screen-wide copy would.
constexpr int kStripWidth = 128;

// A picture on a backdrop at least this many times wider than its region is made as its region's columns.
constexpr int kColumnsFromStretch = 16;

// The first column of a size `width` wide that samples each of `columns` columns, as SDL's scaled blits
// sample (samplingOf), and `width` after them.
std::vector<int> columnStartsOf(int columns, int width) {
  const auto stepX = static_cast<Uint32>((static_cast<Uint64>(columns) << 16) / static_cast<Uint64>(width));
  std::vector<int> starts(static_cast<std::size_t>(columns) + 1, width);
  for (int x = width; x-- > 0;)
    starts[static_cast<std::size_t>((stepX / 2 + static_cast<Uint64>(x) * stepX) >> 16)] = x;
  for (std::size_t j = starts.size() - 1; j-- > 0;) starts[j] = std::min(starts[j], starts[j + 1]);  // a column no x samples fills none
  return starts;
}

// Whether every row of `region` of `image` is one colour, so that any size of it has all its columns alike.
bool rowsAreOneColour(const Image& image, PixelBox region) {
  const std::uint8_t* pixels = image.rgba().data();
  const std::size_t pitch = static_cast<std::size_t>(image.width()) * 4;
  for (int y = region.y; y < region.y + region.height; ++y) {
    const std::uint8_t* first = pixels + static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(region.x) * 4;
    for (int x = 1; x < region.width; ++x)
      if (std::memcmp(first, first + static_cast<std::size_t>(x) * 4, 4) != 0) return false;
  }
  return true;
}

std::optional<PreparedImage> prepareWindow(SDL_Renderer* renderer, BandWorkers& workers, const Image& image, PixelBox region,
                                           int width, int height, PixelBox window, const PreparedLook& look) {
  const std::vector<Rows> bands = bandsOf(window.width, window.height, workers);
  const Sampling sampling = samplingOf(region, width, height, window);
  Pixels pixels(static_cast<std::size_t>(window.width) * static_cast<std::size_t>(window.height));
  std::vector<std::vector<PreparedImage::Piece>> squareBands(static_cast<std::size_t>((window.height + kPieceSide - 1) / kPieceSide));
  everyBand(workers, bands, [&](Rows rows) {
    resampleRows(image, region, window, sampling, rows, pixels);
    tintRows(pixels, window.width, rows, look);
    if (!look.backdrop)
      for (int top = rows.first; top < rows.last; top += kPieceSide)
        squareBands[static_cast<std::size_t>(top / kPieceSide)] = squaresAlong(pixels, window.width, top, std::min(kPieceSide, rows.last - top));
    return true;
  });

  PreparedImage made;
  if (look.backdrop) {
    // Blended over an opaque colour, all of it is one opaque piece.
    made.pieces = {{window, true}};
    made.opaque.box = window;
    made.bytes = bytesOf(window.width, window.height);
    OpenTexture opaque(renderer, SDL_PIXELFORMAT_ARGB8888, {0, 0, window.width, window.height});
    if (!opaque.isOpen()) return std::nullopt;
    const bool blended = everyBand(workers, bands, [&](Rows rows) { return blendRowsOnto(pixels, window.width, rows, *look.backdrop, opaque); });
    made.opaque.texture = opaque.close();
    if (!blended) return std::nullopt;
    return made;
  }

  made.pieces = joinBands(squareBands);
  const PixelBox boxes[2] = {boundsOf(made.pieces, true), boundsOf(made.pieces, false)};  // within the window
  for (auto& piece : made.pieces) {
    piece.area.x += window.x;
    piece.area.y += window.y;
  }
  made.bytes = bytesOf(boxes[0].width, boxes[0].height) + bytesOf(boxes[1].width, boxes[1].height);
  // Both layers in the screen's own ARGB8888: copying and blending them swaps no channels.
  constexpr Uint32 kFormats[2] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888};
  std::optional<OpenTexture> open[2];
  for (int k = 0; k < 2; ++k) {
    if (boxes[k].width == 0) continue;
    open[k].emplace(renderer, kFormats[k], boxes[k]);
    if (!open[k]->isOpen()) return std::nullopt;
  }
  const bool converted = everyBand(workers, bands, [&](Rows rows) {
    bool ok = true;
    for (auto& layer : open)
      if (layer) ok = convertRows(pixels, window.width, rows, *layer) && ok;
    return ok;
  });
  PreparedImage::Layer* layers[2] = {&made.opaque, &made.blended};
  for (int k = 0; k < 2; ++k) {
    if (!open[k]) continue;
    layers[k]->box = {boxes[k].x + window.x, boxes[k].y + window.y, boxes[k].width, boxes[k].height};
    layers[k]->texture = open[k]->close();
  }
  if (!converted) return std::nullopt;
  return made;
}

}  // namespace

std::optional<PreparedImage> prepareImage(SDL_Renderer* renderer, BandWorkers& workers, const Image& image, PixelBox region,
                                          int width, int height, PixelBox window, const PreparedLook& look) {
  if (look.backdrop && region.width * kColumnsFromStretch <= width) {
    // At the region's own width every column is one of the region's, and the rows are those of the
    // whole size: its height is the same.
    std::optional<PreparedImage> made =
        prepareWindow(renderer, workers, image, region, region.width, height, {0, window.y, region.width, window.height}, look);
    if (!made) return made;
    made->columnStarts = columnStartsOf(region.width, width);
    for (PreparedImage::Piece& piece : made->pieces) piece.area.width = width;
    SDL_SetTextureScaleMode(made->opaque.texture.get(), SDL_ScaleModeNearest);  // a stretched column copies its pixels
    return made;
  }
  if (width <= kStripWidth || !rowsAreOneColour(image, region))
    return prepareWindow(renderer, workers, image, region, width, height, window, look);
  // Every column is the same: a strip of the rows wanted, whose pieces then span the whole width.
  std::optional<PreparedImage> made = prepareWindow(renderer, workers, image, region, width, height, {0, window.y, kStripWidth, window.height}, look);
  if (!made) return made;
  made->stripWidth = kStripWidth;
  for (PreparedImage::Piece& piece : made->pieces) piece.area.width = width;
  return made;
}

}  // namespace quibo
