#pragma once

#include <cstdint>
#include <vector>

struct SDL_Renderer;

namespace quibo {

class Engine;
class Canvas;
class UiText;
struct UiRect2;

/// Draws the canvases of the scene over the world: canvases by ascending sortingOrder (equal orders
/// in depth-first order), each canvas's elements in its drawing order. Texts are drawn again only when
/// their text, font, pixel size or weight changed; each new drawing reports the characters no font
/// has to the engine's stats.
class UiPainter {
 public:
  /// `software`: the renderer draws in software (drawImage).
  void paint(Engine& engine, SDL_Renderer* renderer, std::uint64_t generation, bool software);

 private:
  void paintText(Engine& engine, UiText& text, const Canvas& canvas, const UiRect2& rect, SDL_Renderer* renderer,
                 std::uint64_t generation, bool software);
};

/// The effective canvases of the scene, by ascending sortingOrder, ties in depth-first order.
std::vector<Canvas*> canvasesInDrawOrder(const Engine& engine);

}  // namespace quibo
