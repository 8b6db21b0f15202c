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
///
/// With `measureContrast`, each opaque text wholly on screen is judged against the pixels drawn before it
/// under its glyphs, its own outline included (read back from the renderer, which costs a wait for the
/// drawing so far), and the lowest contrast of the frame goes to the engine's stats
/// (Stats::lowestTextContrast).
class UiPainter {
 public:
  bool measureContrast = false;

  /// Draws through `images`, onto its renderer.
  void paint(Engine& engine, RendererImageCache& images);

 private:
  void paintText(Engine& engine, UiText& text, const Canvas& canvas, const UiRect2& rect, RendererImageCache& images);
  /// The contrast of `text`'s glyphs, about to be drawn at `x`, `y`, against the pixels there now.
  void judgeContrast(const UiText& text, int x, int y, RendererImageCache& images);

  float lowestContrast_ = 0.0f;  // of the frame being drawn; 0 while no text was judged
};

/// The effective canvases of the scene, by ascending sortingOrder, ties in depth-first order.
std::vector<Canvas*> canvasesInDrawOrder(const Engine& engine);

}  // namespace quibo
