#include "platform/media/image.h"

#include <SDL.h>

#include <cstring>
#include <vector>

namespace quibo {

namespace {
std::uint64_t liveGeneration = 0;

SDL_Surface* toRgba(SDL_Surface* surface) {
  if (surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  return converted;
}
}  // namespace

std::shared_ptr<Image> Image::adopt(std::string name, SDL_Surface* surface) {
  if (!surface) return nullptr;
  surface = toRgba(surface);
  if (!surface) return nullptr;
  std::shared_ptr<Image> image(new Image());
  image->name_ = std::move(name);
  image->surface_ = surface;
  image->width_ = surface->w;
  image->height_ = surface->h;
  SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
  return image;
}

std::shared_ptr<Image> Image::fromRgba(std::string name, int width, int height, std::span<const std::uint8_t> rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    return nullptr;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  const auto rowBytes = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch),
                rgba.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
  return adopt(std::move(name), surface);
}

std::shared_ptr<Image> Image::placeholder(std::string name, int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
      std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
      p[0] = magenta ? 255 : 0;
      p[1] = 0;
      p[2] = magenta ? 255 : 0;
      p[3] = 255;
    }
  auto image = fromRgba(std::move(name), width, height, pixels);
  if (image) image->placeholder_ = true;
  return image;
}

void Image::setLiveRendererGeneration(std::uint64_t generation) { liveGeneration = generation; }

Image::~Image() {
  // A renderer frees its textures with itself: only a texture of the live renderer is freed here.
  if (texture_ && textureGeneration_ == liveGeneration) SDL_DestroyTexture(texture_);
  if (surface_) SDL_FreeSurface(surface_);
}

std::uint32_t Image::pixelRgba(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
  const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

SDL_Texture* Image::textureFor(SDL_Renderer* renderer, std::uint64_t generation) {
  if (texture_ && textureRenderer_ == renderer && textureGeneration_ == generation) return texture_;
  if (texture_ && textureGeneration_ == liveGeneration) SDL_DestroyTexture(texture_);
  texture_ = surface_ ? SDL_CreateTextureFromSurface(renderer, surface_) : nullptr;
  if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  textureRenderer_ = renderer;
  textureGeneration_ = generation;
  return texture_;
}

}  // namespace quibo
