#pragma once

#include "platform/engine/math.h"

namespace quibo {

/// The size of the drawing surface in pixels, as of the last frame drawn (the window's drawable size,
/// or the offscreen surface's when headless). Before any display exists it is the default portrait
/// size, so that game code and tests without a display see a plausible screen.
class Screen {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

  static int width();
  static int height();
  /// Set by the display; sizes below 1 are taken as 1.
  static void setSize(int width, int height);
  /// Drawing pixels per window coordinate (a page's CSS pixel): 2 on a high-density screen, 1
  /// headless. Set by the display; a ratio that is not above 0 is taken as 1.
  static float pixelRatio();
  static void setPixelRatio(float ratio);

  /// An input position (pixels, origin top left, y down: what Input reports) as a screen point
  /// (pixels, origin bottom left, y up: what Camera's conversions use), and back.
  static Vec2 fromInputPosition(Vec2 input);
  static Vec2 toInputPosition(Vec2 screen);
};

}  // namespace quibo
