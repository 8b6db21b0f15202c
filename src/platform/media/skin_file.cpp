#include "platform/media/skin_file.h"

#include "platform/io/files.h"

namespace quibo {

PngHeader checkSkinHeader(std::span<const std::uint8_t> bytes) { return checkPngHeader(bytes, kMaxSkinSide); }

std::optional<PngHeader> readSkinHeader(const std::filesystem::path& path) {
  const auto head = readFileHead(path, kPngHeaderBytes);
  if (!head) return std::nullopt;
  return checkSkinHeader(*head);
}

bool keepCachedSkin(const std::filesystem::path& path) {
  if (!fileExists(path)) return false;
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
