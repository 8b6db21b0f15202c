#include "platform/media/skin_file.h"

#include "platform/io/files.h"

namespace quibo {

PngHeader checkSkinHeader(std::span<const std::uint8_t> bytes) { return checkPngHeader(bytes, kMaxSkinSide); }

bool keepCachedSkin(const std::filesystem::path& path) {
  if (!fileExists(path)) return false;
  const auto head = readFileHead(path, kPngHeaderBytes);
  if (head && isSkinPng(*head)) return true;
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
