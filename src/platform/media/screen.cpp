/*
 * Holds each thread's screen size, pixel ratio and safe area. The setters bring values into range;
 * insets stay in window coordinates until read, so size, ratio and insets may be set in any order.
 */
#include "platform/media/screen.h"

#include <algorithm>

namespace quibo {

namespace {
// Each thread's own: a display belongs to the thread whose session made it.
thread_local int screenWidth = Screen::kDefaultWidth;
thread_local int screenHeight = Screen::kDefaultHeight;
thread_local float screenPixelRatio = 1.0f;
thread_local Screen::Insets safeArea;

float nonNegative(float value) { return value > 0.0f ? value : 0.0f; }  // NaN too goes to 0
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }

void Screen::setSize(int width, int height) {
  screenWidth = std::max(width, 1);
  screenHeight = std::max(height, 1);
}

float Screen::pixelRatio() { return screenPixelRatio; }
// The comparison is false for NaN, which therefore gives 1 as well.
void Screen::setPixelRatio(float ratio) { screenPixelRatio = ratio > 0.0f ? ratio : 1.0f; }

void Screen::setSafeArea(Insets insets) {
  safeArea = {nonNegative(insets.left), nonNegative(insets.top), nonNegative(insets.right), nonNegative(insets.bottom)};
}

Screen::Insets Screen::safeAreaPixels() {
  // With height 960 and ratio 2, a top inset of 150 becomes 300 and is cut to 240.
  const float w = static_cast<float>(screenWidth) * 0.25f;
  const float h = static_cast<float>(screenHeight) * 0.25f;
  const float r = screenPixelRatio;
  return {std::min(safeArea.left * r, w), std::min(safeArea.top * r, h), std::min(safeArea.right * r, w),
          std::min(safeArea.bottom * r, h)};
}

// Flipping y is its own inverse: at height 960, 100 becomes 860 and back.
Vec2 Screen::fromInputPosition(Vec2 input) { return {input.x, static_cast<float>(screenHeight) - input.y}; }
Vec2 Screen::toInputPosition(Vec2 screen) { return {screen.x, static_cast<float>(screenHeight) - screen.y}; }

}  // namespace quibo
