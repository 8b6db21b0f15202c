/*
 * Judges from a file's first 24 bytes whether it is a PNG of acceptable size; the first check to
 * fail settles the verdict.
 */
#include "platform/media/png_header.h"

#include <algorithm>
#include <array>

namespace quibo {

namespace {
constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t bigEndian32(const std::uint8_t* p) {
  // Each byte is widened before its shift, since 128 or more shifted left by 24 would not fit an
  // int.
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}
}  // namespace

PngHeader checkPngHeader(std::span<const std::uint8_t> bytes, std::uint32_t maxSide) {
  PngHeader header;
  // Comparing only the bytes present lets a short file that starts like a PNG, even an empty one,
  // go on to Truncated.
  const std::size_t signatureSeen = std::min(bytes.size(), kSignature.size());
  if (!std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(signatureSeen), kSignature.begin())) {
    header.verdict = PngHeader::Verdict::NotPng;
    return header;
  }
  if (bytes.size() < kPngHeaderBytes) {
    header.verdict = PngHeader::Verdict::Truncated;
    return header;
  }
  // The first chunk must be IHDR with its fixed length of 13 bytes.
  const std::uint8_t* chunk = bytes.data() + kSignature.size();
  if (bigEndian32(chunk) != 13 || !std::equal(chunk + 4, chunk + 8, "IHDR")) {
    header.verdict = PngHeader::Verdict::NotPng;
    return header;
  }
  // Both sides stay filled in when the verdict is TooLarge.
  header.width = bigEndian32(chunk + 8);
  header.height = bigEndian32(chunk + 12);
  const bool fits = header.width > 0 && header.height > 0 && header.width <= maxSide && header.height <= maxSide;
  header.verdict = fits ? PngHeader::Verdict::Ok : PngHeader::Verdict::TooLarge;
  return header;
}

}  // namespace quibo
