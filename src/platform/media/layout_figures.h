#pragma once

namespace quibo {

class Engine;

/// How the screen shown now reads to a player, in window coordinates (a page's CSS pixels, a desktop
/// window's pixels): the view's size, the shorter side of the smallest control that takes presses and
/// the size of the smallest text, over every canvas's active objects. 0 where there is none. Also the
/// lowest contrast ratio of a text against what is drawn behind it, in the last frame drawn with the
/// contrast judged (MediaConfig::measureContrast); 0 when it is not measured.
struct LayoutFigures {
  float viewWidth = 0.0f;
  float viewHeight = 0.0f;
  float smallestControl = 0.0f;
  float smallestText = 0.0f;
  float lowestTextContrast = 0.0f;
};

LayoutFigures measureLayout(const Engine& engine);

}  // namespace quibo
