/*
 * Judges how readable a label is by turning colours into luminances and keeping the worst contrast
 * found under its glyphs. Drawn text is the input, so it has to be rendered first.
 */
#include "platform/media/text_contrast.h"

#include <algorithm>
#include <cmath>

#include "platform/media/image.h"

namespace quibo {

namespace {
// Undoes the sRGB curve, since luminance is a sum of linear light: a channel of 0.5 becomes about
// 0.214.
float linear(float channel) {
  return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}
}  // namespace

float relativeLuminance(float r, float g, float b) {
  return 0.2126f * linear(r) + 0.7152f * linear(g) + 0.0722f * linear(b);
}

float contrastRatio(float luminanceA, float luminanceB) {
  const float lighter = std::max(luminanceA, luminanceB);
  const float darker = std::min(luminanceA, luminanceB);
  return (lighter + 0.05f) / (darker + 0.05f);
}

float lowestContrastBehind(const Image& glyphs, std::span<const std::uint8_t> behind, Color colour) {
  const auto coverage = glyphs.rgba();
  // The two buffers are walked with one index, so a size mismatch is answered with 0 before
  // reading.
  if (behind.size() != coverage.size()) return 0.0f;
  const float text = relativeLuminance(colour.r, colour.g, colour.b);
  // Pixels of one colour repeat a lot under a label: each distinct one is judged once.
  std::uint32_t last = 0;
  // Tells "nothing judged yet" from a first pixel that is black, which packs to 0 just like the
  // initial `last`.
  bool any = false;
  float lowest = 0.0f;
  for (std::size_t i = 0; i + 3 < coverage.size(); i += 4) {
    if (coverage[i + 3] < 128) continue;
    const std::uint32_t pixel = static_cast<std::uint32_t>(behind[i]) << 16 | static_cast<std::uint32_t>(behind[i + 1]) << 8 | behind[i + 2];
    if (any && pixel == last) continue;
    const float ratio = contrastRatio(text, relativeLuminance(behind[i] / 255.0f, behind[i + 1] / 255.0f, behind[i + 2] / 255.0f));
    lowest = any ? std::min(lowest, ratio) : ratio;
    any = true;
    last = pixel;
  }
  return lowest;
}

}  // namespace quibo
