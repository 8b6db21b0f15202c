#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/media/internal/sdl_objects.h"

namespace quibo {

class BandWorkers;
class Image;

/// A rectangle of renderer pixels (x right, y down).
struct PixelBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend constexpr bool operator==(const PixelBox&, const PixelBox&) = default;
};

/// A picture prepared for a software renderer at the exact size it is drawn: a region of the picture
/// resampled to that size, and the pieces of it that have any visible pixel, each flagged when all its
/// pixels are opaque. Drawing it takes only 1:1 blits, which the software renderer does on its fast
/// paths: fully transparent areas are skipped and opaque ones copied.
struct PreparedImage {
  /// A texture holding the part `box` of the prepared size.
  struct Layer {
    TexturePtr texture;
    PixelBox box;
  };
  struct Piece {
    PixelBox area;  // within the prepared size
    bool opaque = false;
  };
  /// The opaque pieces, in the target's own pixel format, so that drawing them is a plain copy.
  Layer opaque;
  /// The other pieces, also in the target's format (as the renderer's texture of the whole picture
  /// is), so that blending them swaps no channels and gives the values drawing the picture gives.
  Layer blended;
  std::vector<Piece> pieces;
  std::size_t bytes = 0;
  /// 0, or the width of the strip the layers hold for a picture whose every row is one colour (a
  /// gradient running down): its columns all look the same, so its pieces span the whole size, and
  /// each is drawn as that strip side by side.
  int stripWidth = 0;
  /// Empty, or for a picture drawn opaque on a backdrop many times wider than its region: the layer
  /// holds one column for each column j of the region, which fills the columns [columnStarts[j],
  /// columnStarts[j + 1]) of the size; drawn stretched that wide, as an opaque copy stretches exactly.
  std::vector<int> columnStarts;
  /// Whether the layers serve every column of the size, whatever window they were made for.
  bool servesEveryColumn() const { return stripWidth > 0 || !columnStarts.empty(); }
};

/// What a prepared picture has applied to it beyond resampling, each as SDL's blits apply it: its
/// colour multiplied by `r`, `g`, `b` (as a texture colour mod does), then, with a backdrop, blended
/// over that opaque colour (as drawing it onto a screen cleared to that colour does), which leaves
/// every piece opaque.
struct PreparedLook {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::optional<SDL_Color> backdrop{};
  friend bool operator==(const PreparedLook& lhs, const PreparedLook& rhs) {
    const auto same = [](const std::optional<SDL_Color>& x, const std::optional<SDL_Color>& y) {
      return x.has_value() == y.has_value() && (!x || (x->r == y->r && x->g == y->g && x->b == y->b));
    };
    return lhs.r == rhs.r && lhs.g == rhs.g && lhs.b == rhs.b && same(lhs.backdrop, rhs.backdrop);
  }
};

/// The part `window` of `region` of `image` resampled to `width` × `height` as SDL's scaled blits
/// sample (nearest pixel, at destination pixel centres), given `look`, with its layers made for the
/// software `renderer`; pieces and layers are placed in the whole size. A picture whose rows are each
/// one colour is made as a strip of its columns (PreparedImage::stripWidth), and one on a backdrop
/// many times wider than its region as one column for each of the region's (columnStarts), for any
/// `window`. `region` must lie within the
/// picture and `window` within the size, neither empty. Nothing when a texture cannot be made. The
/// pixel work of a large picture is shared out among `workers` by rows; the textures are made on the
/// calling thread, the renderer's.
std::optional<PreparedImage> prepareImage(SDL_Renderer* renderer, BandWorkers& workers, const Image& image, PixelBox region,
                                          int width, int height, PixelBox window, const PreparedLook& look = {});

}  // namespace quibo
