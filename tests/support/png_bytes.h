#pragma once

#include <cstdint>
#include <string>

namespace quibo::testing {

/// Bytes that begin as a PNG of `width` × `height` (signature and a well-formed IHDR chunk, CRC
/// included) followed by `rest`: what every header check reads, though the image does not decode.
/// A decompression bomb, to a header check, is `pngClaiming(4096, 4096, junk)`.
inline std::string pngClaiming(std::uint32_t width, std::uint32_t height, const std::string& rest = "IDAT") {
  auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  const std::string type_and_data = "IHDR" + be32(width) + be32(height) + std::string("\x08\x06\x00\x00\x00", 5);
  std::uint32_t crc = 0xffffffffu;
  for (unsigned char c : type_and_data) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + type_and_data + be32(~crc) + rest;
}

}  // namespace quibo::testing
