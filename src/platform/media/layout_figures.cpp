/*
 * Walks the engine's object tree from its roots and keeps the smallest button side and text size
 * found on effective canvases, turned from canvas units into window coordinates. The view size
 * comes from Screen and the contrast from the engine's stats.
 */
#include "platform/media/layout_figures.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/media/canvas.h"
#include "platform/media/screen.h"
#include "platform/media/ui_button.h"
#include "platform/media/ui_text.h"

namespace quibo {

namespace {

/// The smaller of a figure so far (0: none yet) and `value`.
void keepSmaller(float& figure, float value) {
  // Zero or negative values are passed over: 30, 0, 20 in turn leave 30, 30, 20.
  if (value > 0.0f) figure = figure > 0.0f ? std::min(figure, value) : value;
}

void measureCanvases(const GameObject& object, float perCanvasUnit, LayoutFigures& out) {
  // Returning here leaves out the whole subtree, children included.
  if (!object.activeSelf() || !object.isAwake()) return;
  if (const auto* canvas = object.getComponent<Canvas>(); canvas && canvas->isEffective()) {
    // With a scale factor of 3 and a pixel ratio of 2, a side of 40 units measures 40 * 3 / 2 =
    // 60.
    const float scale = canvas->scaleFactor() * perCanvasUnit;
    canvas->forEachInDrawOrder([&](GameObject& o, const UiRect2& rect) {
      const auto* button = o.getComponent<UiButton>();
      if (button && button->isEffective() && o.getComponent<UiElement>())
        keepSmaller(out.smallestControl, std::min(rect.size.x, rect.size.y) * scale);
      const auto* text = o.getComponent<UiText>();
      if (text && text->isEffective() && !text->text.empty() && text->color.a > 0.0f)
        keepSmaller(out.smallestText, text->fontSize * std::fabs(rect.scale.y) * scale);
    });
  }
  for (const auto& child : object.children()) measureCanvases(*child, perCanvasUnit, out);
}

}  // namespace

LayoutFigures measureLayout(const Engine& engine) {
  LayoutFigures out;
  const float ratio = Screen::pixelRatio();
  // The drawable size is the window's times the ratio, cut to whole pixels: back to whole coordinates.
  out.viewWidth = std::round(static_cast<float>(Screen::width()) / ratio);
  // Rounding undoes the cut: 601 pixels at ratio 1.5 give 400.67, so 401.
  out.viewHeight = std::round(static_cast<float>(Screen::height()) / ratio);
  for (const auto& root : engine.roots()) measureCanvases(*root, 1.0f / ratio, out);
  out.lowestTextContrast = engine.stats().lowestTextContrast();
  return out;
}

}  // namespace quibo
