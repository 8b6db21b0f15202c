#pragma once

#include <SDL.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/media/internal/renderer_image_cache.h"
#include "platform/media/internal/sdl_objects.h"

namespace quibo {

class Image;

/// One picture drawn in the world: what is drawn, where, and how.
struct WorldDraw {
  std::shared_ptr<const Image> image;
  PixelBox source;
  SDL_FRect target{};
  ImageTint tint;
  float angle = 0.0f;  // degrees, clockwise on the screen
  SDL_FPoint centre{};  // of the rotation, within the target
  int flip = SDL_FLIP_NONE;
  friend bool operator==(const WorldDraw& a, const WorldDraw& b) {
    return a.image == b.image && a.source == b.source && a.target.x == b.target.x && a.target.y == b.target.y &&
           a.target.w == b.target.w && a.target.h == b.target.h && a.tint.r == b.tint.r && a.tint.g == b.tint.g &&
           a.tint.b == b.tint.b && a.tint.a == b.tint.a && a.angle == b.angle && a.centre.x == b.centre.x &&
           a.centre.y == b.centre.y && a.flip == b.flip;
  }
};

/// The screen as the first draws of a frame left it, while those draws stay the same from frame to
/// frame (the backdrop of a menu, the far layers of a run): a software renderer copies it, one plain
/// copy of the screen, instead of drawing them again. The draws it stands for must be the first of
/// the frame, right after the screen was cleared, and draw only into the screen.
class StillLayer {
 public:
  /// How many of the frame's `draws` (in order) the layer stands for, on a screen of width × height
  /// cleared to `clearColour`: 0 when it stands for none, else copy() it before drawing the rest. Also
  /// decides keepAfter().
  std::size_t covered(const std::vector<WorldDraw>& draws, int width, int height, SDL_Color clearColour);
  /// Copies the layer onto the screen, over everything.
  void copy(SDL_Renderer* renderer) const;
  /// The count of draws after which the screen is to be kept as the new layer in this frame; 0: none.
  std::size_t keepAfter() const { return keepAfter_; }
  /// Keeps the screen as the layer standing for the first keepAfter() of `draws`.
  void keep(SDL_Renderer* renderer, const std::vector<WorldDraw>& draws);
  /// Ends the frame: its `draws` are those the next frame is compared with.
  void frameDrawn(const std::vector<WorldDraw>& draws);
  /// Lets what the layer shows go (it is no longer the same); its texture is kept for the next one.
  void clear();
  /// Bytes of the layer's texture, kept while the screen keeps its size.
  std::size_t bytes() const { return texture_ ? static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4 : 0; }

 private:
  // A layer standing for fewer draws saves nothing over drawing them.
  static constexpr std::size_t kLeastDraws = 2;

  TexturePtr texture_;
  int width_ = 0;
  int height_ = 0;
  SDL_Color clear_{};  // what the screen was cleared to under the draws
  std::vector<WorldDraw> kept_;     // the draws the layer stands for
  std::vector<WorldDraw> before_;   // the frame before's draws
  std::size_t stableBefore_ = 0;    // how many first draws the frame before shared with its own frame before
  std::size_t keepAfter_ = 0;
};

}  // namespace quibo
