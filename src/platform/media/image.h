#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace quibo {

/// A decoded picture: RGBA pixels in memory, shared by every sprite cut from it. The pixels never
/// change after the picture is made, so whatever a renderer makes from them (textures, prepared sizes:
/// RendererImageCache) stays valid while the picture lives. Always held by a shared_ptr; a renderer's
/// cache keeps a weak one to tell when the picture is gone.
class Image : public std::enable_shared_from_this<Image> {
 public:
  /// Pixels given as 4 bytes (r, g, b, a) per pixel, rows from the top; `rgba` must hold
  /// width × height × 4 bytes. Returns nullptr for an empty or mismatched buffer.
  static std::shared_ptr<Image> fromRgba(std::string name, int width, int height, std::span<const std::uint8_t> rgba);
  /// The same, taking the buffer over instead of copying it.
  static std::shared_ptr<Image> fromRgba(std::string name, int width, int height, std::vector<std::uint8_t>&& rgba);
  /// The picture that stands in for a file that could not be read: `width` × `height` pixels of a
  /// magenta and black check, flagged as a placeholder.
  static std::shared_ptr<Image> placeholder(std::string name, int width = 100, int height = 100);

  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool isPlaceholder() const { return placeholder_; }
  /// The RGBA colour at (x, y), rows from the top; 0 outside the picture.
  std::uint32_t pixelRgba(int x, int y) const;
  /// Every pixel: 4 bytes (r, g, b, a) each, rows from the top, `width() * 4` bytes a row.
  std::span<const std::uint8_t> rgba() const { return rgba_; }

 private:
  Image() = default;
  std::string name_;
  int width_ = 0;
  int height_ = 0;
  bool placeholder_ = false;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace quibo
