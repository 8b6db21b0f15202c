#include "platform/media/internal/png_chunks.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace quibo {

namespace {
constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::size_t kChunkFraming = 12;  // length, type, CRC

std::uint32_t bigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

// Samples per pixel of a PNG colour type; 0 for a type PNG does not define.
std::uint64_t channelsOf(std::uint8_t colourType) {
  switch (colourType) {
    case 0: return 1;  // grey
    case 2: return 3;  // RGB
    case 3: return 1;  // palette index
    case 4: return 2;  // grey and alpha
    case 6: return 4;  // RGBA
    default: return 0;
  }
}

// The most bytes a zlib stream of the declared image can take: the filtered rows (a filter byte per
// row, seven passes' worth when interlaced) stored uncompressed, with deflate's 5 bytes per stored
// block of at most 65535 bytes and zlib's 6 bytes of header and checksum, plus some slack.
std::uint64_t idatBound(std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t colourType,
                        std::uint8_t interlace) {
  const std::uint64_t bitsPerRow = std::uint64_t{width} * channelsOf(colourType) * depth;
  const std::uint64_t rowBytes = (bitsPerRow + 7) / 8;
  std::uint64_t raw = std::uint64_t{height} * (rowBytes + 1);
  if (interlace) raw += 7 * (std::uint64_t{height} + 1);  // each pass's rows carry filter bytes
  return raw + 5 * (raw / 65535 + 1) + 6 + 1024;
}
}  // namespace

bool checkPngChunks(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kSignature.size() + kChunkFraming + 13 ||
      !std::equal(kSignature.begin(), kSignature.end(), bytes.begin()))
    return false;
  std::size_t at = kSignature.size();
  std::uint64_t ancillary = 0;
  std::uint64_t idat = 0;
  std::uint64_t idatLimit = 0;
  bool first = true;
  while (bytes.size() - at >= kChunkFraming) {
    const std::uint8_t* chunk = bytes.data() + at;
    const std::uint32_t length = bigEndian32(chunk);
    if (length > 0x7fffffffu || length > bytes.size() - at - kChunkFraming) return false;  // not whole
    const std::uint8_t* type = chunk + 4;
    const std::uint8_t* data = chunk + 8;
    if (first) {
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return false;
      const std::uint32_t width = bigEndian32(data);
      const std::uint32_t height = bigEndian32(data + 4);
      if (width == 0 || height == 0 || channelsOf(data[9]) == 0) return false;
      idatLimit = idatBound(width, height, data[8], data[9], data[12]);
      first = false;
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      return idat > 0;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      idat += length;
      if (idat > idatLimit) return false;
    } else if (type[0] & 0x20) {  // a lower-case first letter: ancillary
      ancillary += length + kChunkFraming;
      if (ancillary > kMaxAncillaryPngBytes) return false;
    }
    at += kChunkFraming + length;
  }
  return false;  // no IEND
}

}  // namespace quibo
