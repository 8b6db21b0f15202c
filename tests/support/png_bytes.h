#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace quibo::testing {

/// Bytes that begin as a PNG of `width` × `height` (signature and a well-formed IHDR chunk, CRC
/// included) followed by `rest`: what every header check reads, though the image does not decode.
/// A decompression bomb, to a header check, is `pngClaiming(4096, 4096, junk)`.
inline std::string bigEndian32(std::uint32_t v) {
  return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                     static_cast<char>(v)};
}

/// One PNG chunk: length, `type`, `data` and its CRC.
inline std::string pngChunk(const std::string& type, const std::string& data) {
  const std::string type_and_data = type + data;
  std::uint32_t crc = 0xffffffffu;
  for (unsigned char c : type_and_data) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return bigEndian32(static_cast<std::uint32_t>(data.size())) + type_and_data + bigEndian32(~crc);
}

inline std::string pngClaiming(std::uint32_t width, std::uint32_t height, const std::string& rest = "IDAT") {
  return std::string("\x89PNG\r\n\x1a\n", 8) +
         pngChunk("IHDR", bigEndian32(width) + bigEndian32(height) + std::string("\x08\x06\x00\x00\x00", 5)) + rest;
}

/// A real RGBA PNG of `width` × `height` transparent pixels that any decoder reads, its pixels stored
/// uncompressed; `ancillary` (whole chunks, pngChunk) stands between IHDR and IDAT.
inline std::string realPng(std::uint32_t width, std::uint32_t height, const std::string& ancillary = {}) {
  std::string raw;
  for (std::uint32_t y = 0; y < height; ++y) raw += std::string(1 + 4 * std::size_t{width}, '\0');
  std::string zlib("\x78\x01", 2);
  for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + n >= raw.size();
    zlib += static_cast<char>(last ? 1 : 0);
    zlib += static_cast<char>(n & 0xff);
    zlib += static_cast<char>(n >> 8);
    zlib += static_cast<char>(~n & 0xff);
    zlib += static_cast<char>((~n >> 8) & 0xff);
    zlib += raw.substr(at, n);
    if (last) break;
  }
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  zlib += bigEndian32((b << 16) | a);
  return pngClaiming(width, height, ancillary + pngChunk("IDAT", zlib) + pngChunk("IEND", ""));
}

}  // namespace quibo::testing
