#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/math.h"
#include "platform/media/image.h"

namespace quibo {

/// A rectangle of pixels: origin at the top left of its image, x right, y down.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// A region of an image with a pivot and a pixel density: what a sprite renderer or a UI image shows.
/// Its size in world units is its pixel size divided by pixelsPerUnit (100 throughout the game).
/// A default-constructed sprite is empty and draws nothing. Copies share the image.
class Sprite {
 public:
  static constexpr float kPixelsPerUnit = 100.0f;

  Sprite() = default;
  /// `pivot` is the point that sits on the object's position, as a fraction of the region: (0, 0) its
  /// bottom left, (0.5, 0.5) its centre, (1, 1) its top right. A region outside the image is clipped.
  Sprite(std::shared_ptr<Image> image, PixelRect region, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = kPixelsPerUnit);
  /// The whole image.
  explicit Sprite(std::shared_ptr<Image> image, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = kPixelsPerUnit);
  /// The whole image of a PNG file, through the platform's texture cache (decoded once); a placeholder
  /// picture when the file cannot be used (TextureCache tells the rules).
  static Sprite fromFile(const std::filesystem::path& path, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = kPixelsPerUnit);

  bool empty() const { return !image_; }
  explicit operator bool() const { return !empty(); }
  const std::shared_ptr<Image>& image() const { return image_; }
  /// The image's name (a file's stem), or "" for an empty sprite.
  const std::string& name() const;
  PixelRect rect() const { return rect_; }
  Vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  /// Size in world units at scale 1: the pixel size divided by pixelsPerUnit.
  Vec2 worldSize() const;
  bool isPlaceholder() const { return image_ && image_->isPlaceholder(); }

  friend bool operator==(const Sprite& a, const Sprite& b) {
    return a.image_ == b.image_ && a.rect_ == b.rect_ && a.pivot_ == b.pivot_ && a.pixelsPerUnit_ == b.pixelsPerUnit_;
  }

 private:
  std::shared_ptr<Image> image_;
  PixelRect rect_;
  Vec2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = kPixelsPerUnit;
};

}  // namespace quibo
