#include "platform/media/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

#include "platform/media/png_header.h"

namespace quibo {

namespace {
// Reads at most `cap` + 1 bytes of a file through SDL (which also reaches packaged assets on Android);
// an empty result means it could not be read.
std::vector<std::uint8_t> readFile(const std::filesystem::path& path, std::uintmax_t cap, bool& tooLarge) {
  std::vector<std::uint8_t> bytes;
  tooLarge = false;
  SDL_RWops* file = SDL_RWFromFile(path.string().c_str(), "rb");
  if (!file) return bytes;
  const Sint64 size = SDL_RWsize(file);
  if (size < 0 || static_cast<std::uintmax_t>(size) > cap) {
    tooLarge = size >= 0;
    SDL_RWclose(file);
    return bytes;
  }
  bytes.resize(static_cast<std::size_t>(size));
  const std::size_t got = bytes.empty() ? 0 : SDL_RWread(file, bytes.data(), 1, bytes.size());
  bytes.resize(got);
  SDL_RWclose(file);
  return bytes;
}
}  // namespace

TextureCache& textures() {
  static TextureCache cache;
  return cache;
}

bool TextureCache::contains(const std::filesystem::path& path) const { return images_.contains(path.string()); }

std::shared_ptr<Image> TextureCache::load(const std::filesystem::path& path) {
  const auto it = images_.find(path.string());
  if (it != images_.end()) return it->second;
  return images_[path.string()] = decode(path);
}

std::shared_ptr<Image> TextureCache::reload(const std::filesystem::path& path) {
  return images_[path.string()] = decode(path);
}

std::shared_ptr<Image> TextureCache::decode(const std::filesystem::path& path) {
  const std::string name = path.stem().string();
  bool tooLarge = false;
  const std::vector<std::uint8_t> bytes = readFile(path, kMaxFileBytes, tooLarge);
  if (checkPngHeader(bytes, maxSide_).ok()) {
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (auto image = Image::adopt(name, memory ? IMG_LoadPNG_RW(memory) : nullptr)) {
      if (memory) SDL_RWclose(memory);
      ++decodes_;
      return image;
    }
    if (memory) SDL_RWclose(memory);
  }
  ++failures_;
  return Image::placeholder(name);
}

}  // namespace quibo
