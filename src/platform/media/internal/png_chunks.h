#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quibo {

/// Most bytes a PNG may spend on ancillary chunks (text, ICC profile, anything a decoder may keep or
/// inflate apart from the pixels), each chunk's 12 bytes of framing included.
inline constexpr std::size_t kMaxAncillaryPngBytes = 64 * 1024;

/// Walks the chunk list of a whole PNG file before any decoder sees it, so that decoding costs at most
/// the declared pixels plus a small constant: true when the signature and IHDR are sound, every chunk
/// is whole, the ancillary chunks come to at most kMaxAncillaryPngBytes, the IDAT data is no larger
/// than a deflate stream of the declared image can be, and IEND ends the list. Reads only lengths and
/// types: a hostile file costs a walk over its bytes, never an inflate.
bool checkPngChunks(std::span<const std::uint8_t> bytes);

}  // namespace quibo
