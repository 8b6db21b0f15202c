#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quibo {

/// What the first bytes of a file say about it as a PNG image.
struct PngHeader {
  enum class Verdict { Ok, NotPng, Truncated, TooLarge };
  Verdict verdict = Verdict::NotPng;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool ok() const { return verdict == Verdict::Ok; }
};

/// The bytes that checkPngHeader needs: the signature and the IHDR chunk up to the height.
inline constexpr std::size_t kPngHeaderBytes = 24;

/// Checks the PNG signature and the IHDR chunk's width and height before anything is decoded: a file
/// whose header is missing or short is Truncated, one without the signature or with a malformed IHDR is
/// NotPng, and one whose width or height is 0 or above `maxSide` is TooLarge. Only the header is read,
/// so a hostile size claim never leads to an allocation.
PngHeader checkPngHeader(std::span<const std::uint8_t> bytes, std::uint32_t maxSide);

}  // namespace quibo
