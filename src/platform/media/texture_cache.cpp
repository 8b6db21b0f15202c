#include "platform/media/texture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

#include "platform/io/files.h"
#include "platform/io/io_worker.h"
#include "platform/media/internal/image_surface.h"
#include "platform/media/internal/png_chunks.h"
#include "platform/media/internal/sdl_objects.h"
#include "platform/media/png_header.h"

namespace quibo {

namespace {
// Reads a PNG file: its header first, and the rest only when the header passes, so a hostile file
// costs at most its first bytes. A file of the file system is opened only when it is a regular file
// (no link followed, a FIFO never waited on); anything else goes through SDL, which reaches the
// packaged assets on Android. Empty when the file cannot be read, fails the header check, or is
// larger than `cap`.
std::vector<std::uint8_t> readCheckedPng(const std::filesystem::path& path, std::uint32_t maxSide, std::uintmax_t cap) {
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
    const auto head = readFileHead(path, kPngHeaderBytes, Links::Refuse);
    if (!head || !checkPngHeader(*head, maxSide).ok()) return {};
    auto whole = readFile(path, static_cast<std::size_t>(cap), Links::Refuse);
    return whole ? std::move(*whole) : std::vector<std::uint8_t>{};
  }
  std::vector<std::uint8_t> bytes;
  const RWopsPtr file(SDL_RWFromFile(path.string().c_str(), "rb"));
  if (!file) return bytes;
  const Sint64 size = SDL_RWsize(file.get());
  bytes.resize(kPngHeaderBytes);
  const std::size_t head = SDL_RWread(file.get(), bytes.data(), 1, bytes.size());
  bytes.resize(head);
  if (size < 0 || static_cast<std::uintmax_t>(size) > cap || !checkPngHeader(bytes, maxSide).ok()) return {};
  bytes.resize(static_cast<std::size_t>(size));
  const std::size_t rest = SDL_RWread(file.get(), bytes.data() + head, 1, bytes.size() - head);
  bytes.resize(head + rest);
  return bytes;
}

// The picture of a PNG file's bytes; nullptr when it does not decode.
std::shared_ptr<Image> decodePng(std::string name, const std::vector<std::uint8_t>& bytes) {
  const RWopsPtr memory(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
  const SurfacePtr decoded(memory ? IMG_LoadPNG_RW(memory.get()) : nullptr);
  return decoded ? imageOf(std::move(name), *decoded) : nullptr;
}
}  // namespace

bool TextureCache::contains(const std::filesystem::path& path) const { return images_.contains(path.string()); }

bool TextureCache::isCurrent(const std::filesystem::path& path) const {
  const auto it = images_.find(path.string());
  if (it == images_.end()) return false;
  const Entry& entry = it->second;
  if (!entry.image->isPlaceholder()) return true;
  std::error_code sizeError, timeError;
  const auto size = std::filesystem::file_size(path, sizeError);
  const auto time = std::filesystem::last_write_time(path, timeError);
  const bool exists = !sizeError && !timeError;
  return exists == entry.failedExisted && (!exists || (size == entry.failedSize && time == entry.failedTime));
}

std::shared_ptr<Image> TextureCache::load(const std::filesystem::path& path) {
  if (isCurrent(path)) return images_.at(path.string()).image;
  return (images_[path.string()] = decodeCounted(path)).image;
}

bool TextureCache::decodes(const std::filesystem::path& path, std::uint32_t maxSide) {
  return !decodeEntry(path, maxSide).image->isPlaceholder();
}

std::shared_ptr<Image> TextureCache::reload(const std::filesystem::path& path) {
  return (images_[path.string()] = decodeCounted(path)).image;
}

std::size_t TextureCache::prefetch(const std::vector<std::filesystem::path>& paths, IoWorker& worker, Decoded decoded) {
  std::size_t posted = 0;
  for (const std::filesystem::path& path : paths) {
    const std::string key = path.string();
    if (isCurrent(path) || !prefetching_.insert(key).second) continue;
    auto entry = std::make_shared<Entry>();
    worker.post(
        [entry, path, maxSide = maxSide_] {
          *entry = decodeEntry(path, maxSide);
          return !entry->image->isPlaceholder();
        },
        [this, entry, key, path, decoded](bool ok) {
          prefetching_.erase(key);
          // A load() that came first decoded the file itself.
          if (!images_.contains(key) || !isCurrent(path)) {
            ++(ok ? decodes_ : failures_);
            images_[key] = std::move(*entry);
          }
          if (decoded) decoded(path, ok);
        });
    ++posted;
  }
  return posted;
}

TextureCache::Entry TextureCache::decodeCounted(const std::filesystem::path& path) {
  Entry entry = decodeEntry(path, maxSide_);
  if (entry.image->isPlaceholder()) ++failures_;
  else ++decodes_;
  return entry;
}

TextureCache::Entry TextureCache::decodeEntry(const std::filesystem::path& path, std::uint32_t maxSide) {
  Entry entry;
  std::error_code sizeError, timeError;
  entry.failedSize = std::filesystem::file_size(path, sizeError);
  entry.failedTime = std::filesystem::last_write_time(path, timeError);
  entry.failedExisted = !sizeError && !timeError;
  const std::string name = path.stem().string();
  const std::vector<std::uint8_t> bytes = readCheckedPng(path, maxSide, kMaxFileBytes);
  // The chunk walk bounds what the decoder may spend beside the pixels (text, profiles, a flood of
  // IDAT), whatever decoder the platform has.
  if (!bytes.empty() && checkPngChunks(bytes)) {
    entry.image = decodePng(name, bytes);
    if (entry.image) return entry;
  }
  entry.image = Image::placeholder(name);
  return entry;
}

}  // namespace quibo
