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

  /// How far in from each edge a notch, rounded corners or the system's bars may cover the screen.
  struct Insets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
  };
  /// The safe area's insets in window coordinates (a page's CSS pixels), as the platform gives them:
  /// zero on the desktop. Values that are not numbers or below 0 are taken as 0.
  static void setSafeArea(Insets insets);
  /// The same in drawing pixels, each at most a quarter of the screen's side, so that what keeps to
  /// the safe area stays on screen whatever the platform said.
  static Insets safeAreaPixels();

  /// An input position (pixels, origin top left, y down: what Input reports) as a screen point
  /// (pixels, origin bottom left, y up: what Camera's conversions use), and back.
  static Vec2 fromInputPosition(Vec2 input);
  static Vec2 toInputPosition(Vec2 screen);
};

}  // namespace quibo
