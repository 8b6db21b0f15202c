#include "platform/media/skin_file.h"

#include "platform/io/files.h"
#include "platform/media/internal/png_chunks.h"

namespace quibo {

PngHeader checkSkinHeader(std::span<const std::uint8_t> bytes) { return checkPngHeader(bytes, kMaxSkinSide); }

bool isSkinFile(std::span<const std::uint8_t> bytes) { return checkSkinHeader(bytes).ok() && checkPngChunks(bytes); }

std::optional<PngHeader> readSkinHeader(const std::filesystem::path& path) {
  const auto head = readFileHead(path, kPngHeaderBytes, Links::Refuse);
  if (!head) return std::nullopt;
  return checkSkinHeader(*head);
}

bool keepCachedSkin(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return false;
  // A link, a FIFO or a folder where a sprite should be is no skin either: it goes like a bad file.
  if (const auto header = readSkinHeader(path); header && header->ok()) return true;
  deleteFile(path);
  return false;
}

bool SkinDecodeBudget::reserve(const PngHeader& header) {
  if (!header.ok()) return false;
  const std::uint64_t bytes = std::uint64_t{header.width} * header.height * 4;
  if (bytes > left_) return false;
  left_ -= bytes;
  return true;
}

}  // namespace quibo
