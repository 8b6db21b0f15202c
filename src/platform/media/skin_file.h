#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "platform/media/png_header.h"

namespace quibo {

/// The rules a skin sprite's file keeps, wherever it comes from (a download, the sprite cache) and
/// whoever decodes it. Everything here reads at most a header, and all but keepCachedSkin is pure, so
/// a worker thread that decodes sprites can apply the same checks.

/// Largest width or height of a skin sprite. The game's skins are a few dozen pixels a side; a file
/// that claims more is not one (a decompression bomb declares thousands).
inline constexpr std::uint32_t kMaxSkinSide = 1024;
/// Most decoded pixel bytes (4 a pixel) the whole skin library holds: about sixteen sprites of the
/// largest size, thousands of real ones.
inline constexpr std::uint64_t kSkinDecodeBudgetBytes = 64u << 20;

/// The header of a skin file as `bytes` begin (a whole body or a file's first kPngHeaderBytes).
PngHeader checkSkinHeader(std::span<const std::uint8_t> bytes);
inline bool isSkinPng(std::span<const std::uint8_t> bytes) { return checkSkinHeader(bytes).ok(); }
/// Whether a whole file's `bytes` may be kept as a skin: its header passes and so does its chunk list
/// (checkPngChunks), so that decoding it costs no more than its pixels.
bool isSkinFile(std::span<const std::uint8_t> bytes);

/// The header of the skin file at `path`, read from its first bytes; nullopt when it cannot be read.
std::optional<PngHeader> readSkinHeader(const std::filesystem::path& path);

/// Whether the cached file at `path` may count as cached: it is a regular file (not reached through a
/// link) and its header passes. Anything else that is there is removed, so that the loading pass
/// fetches it again.
bool keepCachedSkin(const std::filesystem::path& path);

/// The decode budget of one skin library. Not thread-safe: reserve on one thread, then decode
/// anywhere.
class SkinDecodeBudget {
 public:
  explicit SkinDecodeBudget(std::uint64_t bytes = kSkinDecodeBudgetBytes) : left_(bytes) {}
  /// Takes the decoded size of an image with `header` from the budget; false, and nothing taken,
  /// when it does not fit (or the header did not pass).
  bool reserve(const PngHeader& header);
  std::uint64_t left() const { return left_; }

 private:
  std::uint64_t left_;
};

}  // namespace quibo
