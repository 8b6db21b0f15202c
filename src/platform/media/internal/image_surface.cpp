/*
 * Carries pictures between Image and SDL surfaces and saves them as PNG files. surfaceOf() lends
 * an image's pixels without copying, which is enough for writePng() because the surface is gone
 * before the function returns. imageOf() goes the other way and copies, so its result does not
 * depend on the surface.
 */
#include "platform/media/internal/image_surface.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <system_error>
#include <vector>

namespace quibo {

bool writePng(const Image& image, const std::filesystem::path& path) {
  const SurfacePtr surface = surfaceOf(image);
  if (!surface) return false;
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // Kept in the same folder as the target, so the rename stays within one directory.
  std::filesystem::path partial = path;
  partial += ".partial";
  if (IMG_SavePNG(surface.get(), partial.string().c_str()) != 0) {
    std::filesystem::remove(partial, ec);
    return false;
  }
  std::filesystem::rename(partial, path, ec);
  if (ec) std::filesystem::remove(partial, ec);
  return !ec;
}

SurfacePtr surfaceOf(const Image& image) {
  // SDL takes a writable pointer for surfaces in general; the calls this surface is made for only read.
  void* pixels = const_cast<std::uint8_t*>(image.rgba().data());
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(pixels, image.width(), image.height(), 32, image.width() * 4,
                                                       SDL_PIXELFORMAT_RGBA32));
}

std::shared_ptr<Image> imageOf(std::string name, SDL_Surface& surface) {
  // Owns the surface only when a conversion was needed; the caller's own surface is never freed
  // here.
  SurfacePtr converted;
  SDL_Surface* rgba = &surface;
  if (surface.format->format != SDL_PIXELFORMAT_RGBA32) {
    converted.reset(SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!converted) return nullptr;
    rgba = converted.get();
  }
  if (rgba->w <= 0 || rgba->h <= 0) return nullptr;
  const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
  std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(rgba->h));
  // Copied row by row because SDL may pad rows: the pitch can exceed width × 4, while Image
  // requires tightly packed pixels.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(pixels.data() + static_cast<std::size_t>(y) * rowBytes,
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch, rowBytes);
  return Image::fromRgba(std::move(name), rgba->w, rgba->h, std::move(pixels));
}

}  // namespace quibo
