#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace quibo {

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
    SDL_Texture* texture = nullptr;
    PixelBox box;
  };
  struct Piece {
    PixelBox area;  // within the prepared size
    bool opaque = false;
  };
  /// The opaque pieces, in the target's own pixel format, so that drawing them is a plain copy.
  Layer opaque;
  /// The other pieces, in the byte order of SDL's own texture of the picture, so that blending them
  /// gives the very values that drawing the picture itself gives.
  Layer blended;
  std::vector<Piece> pieces;
  std::size_t bytes = 0;
};

/// A decoded picture: RGBA pixels in memory, and the texture made from them for the renderer that
/// draws it (made on the first draw, kept for later ones). Shared by every sprite cut from it. The
/// pixels do not change after the picture is made: textures and prepared sizes are made from them once.
class Image {
 public:
  /// Pixels given as 4 bytes (r, g, b, a) per pixel, rows from the top; `rgba` must hold
  /// width × height × 4 bytes. Returns nullptr for an empty or mismatched buffer.
  static std::shared_ptr<Image> fromRgba(std::string name, int width, int height, std::span<const std::uint8_t> rgba);
  /// Takes ownership of a surface (converted to RGBA if needed). Returns nullptr for a null surface.
  static std::shared_ptr<Image> adopt(std::string name, SDL_Surface* surface);
  /// The picture that stands in for a file that could not be read: `width` × `height` pixels of a
  /// magenta and black check, flagged as a placeholder.
  static std::shared_ptr<Image> placeholder(std::string name, int width = 100, int height = 100);

  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool isPlaceholder() const { return placeholder_; }
  /// The RGBA colour at (x, y), rows from the top; 0 outside the picture.
  std::uint32_t pixelRgba(int x, int y) const;
  SDL_Surface* surface() const { return surface_; }

  /// The texture for `renderer` (identified by `generation`, which changes whenever a renderer is made,
  /// so that a texture of a destroyed renderer is never used); made on first use.
  SDL_Texture* textureFor(SDL_Renderer* renderer, std::uint64_t generation);
  /// The display tells which renderer generation is alive (0: none), so that an image that dies
  /// first frees its texture, and never touches one that went with its renderer.
  static void setLiveRendererGeneration(std::uint64_t generation);

  /// `region` of the picture (clipped to it) resampled to `width` × `height` as SDL's scaled blits
  /// sample (nearest pixel, at destination pixel centres), for a software `renderer`; made on first use
  /// and kept while there is room in a process-wide budget (least recently used sizes go first).
  /// Only the part `window` of that size is made (an empty window: all of it); pieces and layers are
  /// placed in the whole size. nullptr for an empty region, size or window, or one too large to keep.
  const PreparedImage* preparedFor(SDL_Renderer* renderer, std::uint64_t generation, PixelBox region, int width, int height,
                                   PixelBox window = {});
  /// Bytes of prepared textures held by all pictures, and the most they may hold.
  static std::size_t preparedBytes();
  static constexpr std::size_t kPreparedBudgetBytes = std::size_t{64} << 20;

 private:
  struct Prepared {
    PixelBox region;
    int width = 0;
    int height = 0;
    PixelBox window;
    std::uint64_t lastUse = 0;
    PreparedImage image;
  };
  Image() = default;
  /// Drops the least recently used prepared sizes of all pictures until `bytes` more fit the budget.
  static void makeRoomFor(std::size_t bytes);
  void dropPrepared(std::size_t index);
  void dropAllPrepared();
  std::string name_;
  int width_ = 0;
  int height_ = 0;
  bool placeholder_ = false;
  SDL_Surface* surface_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Renderer* textureRenderer_ = nullptr;
  std::uint64_t textureGeneration_ = 0;
  std::vector<Prepared> prepared_;
  SDL_Renderer* preparedRenderer_ = nullptr;
  std::uint64_t preparedGeneration_ = 0;
};

/// Colour and alpha a picture is multiplied by when drawn, each 0..255.
struct ImageTint {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;
};

/// Draws `source` (pixels of `image`, clipped to it) into `target` (renderer pixels), multiplied by
/// `tint`, blended over what is there. The picture is the one SDL_RenderCopyF draws; a `software`
/// renderer draws it from a prepared size (Image::preparedFor), falling back to SDL_RenderCopyF when
/// none can be kept.
void drawImage(SDL_Renderer* renderer, std::uint64_t generation, bool software, Image& image, PixelBox source, float targetX,
               float targetY, float targetWidth, float targetHeight, ImageTint tint);

}  // namespace quibo
