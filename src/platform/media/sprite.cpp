/*
 * Builds sprites as a clipped pixel region over a shared image; the whole-image constructor and
 * fromFile() both end in the region constructor, so clipping happens in one place.
 */
#include "platform/media/sprite.h"

#include <algorithm>

#include "platform/media/texture_cache.h"
#include "platform/platform_context.h"

namespace quibo {

Sprite::Sprite(std::shared_ptr<Image> image, PixelRect region, Vec2 pivot, float pixelsPerUnit)
    : image_(std::move(image)), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : kPixelsPerUnit) {
  if (!image_) return;
  const int x0 = std::clamp(region.x, 0, image_->width());
  const int y0 = std::clamp(region.y, 0, image_->height());
  // The lower bound x0 keeps the width from going negative: x -4 with width 10 on an image 8 wide
  // gives x0 0, x1 6 and width 6.
  const int x1 = std::clamp(region.x + region.width, x0, image_->width());
  const int y1 = std::clamp(region.y + region.height, y0, image_->height());
  rect_ = {x0, y0, x1 - x0, y1 - y0};
}

Sprite::Sprite(std::shared_ptr<Image> image, Vec2 pivot, float pixelsPerUnit)
    : Sprite(image, PixelRect{0, 0, image ? image->width() : 0, image ? image->height() : 0}, pivot, pixelsPerUnit) {}

Sprite Sprite::fromFile(const std::filesystem::path& path, Vec2 pivot, float pixelsPerUnit) {
  return Sprite(platform().textures().load(path), pivot, pixelsPerUnit);
}

const std::string& Sprite::name() const {
  // Static because the method returns a reference, which must outlive the call.
  static const std::string none;
  return image_ ? image_->name() : none;
}

Vec2 Sprite::worldSize() const {
  return {static_cast<float>(rect_.width) / pixelsPerUnit_, static_cast<float>(rect_.height) / pixelsPerUnit_};
}

}  // namespace quibo
