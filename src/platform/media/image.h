#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace quibo {

/// A decoded picture: RGBA pixels in memory, and the texture made from them for the renderer that
/// draws it (made on the first draw, kept for later ones). Shared by every sprite cut from it.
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

 private:
  Image() = default;
  std::string name_;
  int width_ = 0;
  int height_ = 0;
  bool placeholder_ = false;
  SDL_Surface* surface_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Renderer* textureRenderer_ = nullptr;
  std::uint64_t textureGeneration_ = 0;
};

}  // namespace quibo
