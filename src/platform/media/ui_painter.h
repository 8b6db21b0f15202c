#pragma once

#include <vector>

namespace quibo {

class Engine;
class Canvas;
class RendererImageCache;
class UiText;
struct UiRect2;

/// Draws the canvases of the scene over the world: canvases by ascending sortingOrder (equal orders
/// in depth-first order), each canvas's elements in its drawing order. Texts are drawn again only when
/// their text, font, pixel size or weight changed; each new drawing reports the characters no font
/// has to the engine's stats.
class UiPainter {
 public:
  /// Draws through `images`, onto its renderer.
  void paint(Engine& engine, RendererImageCache& images);

 private:
  void paintText(Engine& engine, UiText& text, const Canvas& canvas, const UiRect2& rect, RendererImageCache& images);
};

/// The effective canvases of the scene, by ascending sortingOrder, ties in depth-first order.
std::vector<Canvas*> canvasesInDrawOrder(const Engine& engine);

}  // namespace quibo
