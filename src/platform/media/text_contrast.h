#pragma once

#include <cstdint>
#include <span>

#include "platform/engine/math.h"

namespace quibo {

class Image;

/// WCAG 2.1 relative luminance of an sRGB colour with channels 0 to 1.
float relativeLuminance(float r, float g, float b);
/// WCAG 2.1 contrast ratio of two relative luminances: 1 (none) to 21 (black on white).
float contrastRatio(float luminanceA, float luminanceB);

/// How a label drawn as `glyphs` (white with coverage in alpha, as renderText() makes them) in `colour`
/// stands out from `behind`, the pixels drawn under the label before it (RGBA bytes, rows from the top,
/// glyphs' width × height): the lowest contrast ratio between the colour and a pixel under the body of a
/// glyph (coverage of at least one half; the anti-aliased rim is a blend of both). 0 when no pixel is
/// under a glyph's body.
float lowestContrastBehind(const Image& glyphs, std::span<const std::uint8_t> behind, Color colour);

}  // namespace quibo
