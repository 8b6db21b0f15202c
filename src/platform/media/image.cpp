/*
 * Builds immutable RGBA pictures and reads single pixels from them. The span overload and
 * placeholder() both end in the overload that takes a vector over, so the size check there guards
 * every picture made here.
 */
#include "platform/media/image.h"

namespace quibo {

namespace {
// Widened before multiplying, since 40000 × 40000 × 4 is 6,400,000,000 and would overflow an int.
std::size_t bytesOf(int width, int height) { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; }
}  // namespace

std::shared_ptr<Image> Image::fromRgba(std::string name, int width, int height, std::span<const std::uint8_t> rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != bytesOf(width, height)) return nullptr;
  return fromRgba(std::move(name), width, height, std::vector<std::uint8_t>(rgba.begin(), rgba.end()));
}

std::shared_ptr<Image> Image::fromRgba(std::string name, int width, int height, std::vector<std::uint8_t>&& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != bytesOf(width, height)) return nullptr;
  // The constructor is private, so std::make_shared could not reach it.
  std::shared_ptr<Image> image(new Image());
  image->name_ = std::move(name);
  image->width_ = width;
  image->height_ = height;
  image->rgba_ = std::move(rgba);
  return image;
}

std::shared_ptr<Image> Image::placeholder(std::string name, int width, int height) {
  std::vector<std::uint8_t> pixels(bytesOf(width, height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Squares of 8 pixels alternate: (0, 0) gives 0 and is magenta, (8, 0) gives 1 and is black,
      // (8, 8) gives 2 and is magenta again.
      const bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
      std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
      p[0] = magenta ? 255 : 0;
      p[1] = 0;
      p[2] = magenta ? 255 : 0;
      p[3] = 255;
    }
  auto image = fromRgba(std::move(name), width, height, std::move(pixels));
  if (image) image->placeholder_ = true;
  return image;
}

std::uint32_t Image::pixelRgba(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const std::uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
  // Red lands in the top byte whatever the machine's byte order: opaque magenta is 0xFF00FFFF.
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

}  // namespace quibo
