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
};

/// Whether two draws leave the same pixels on a software renderer: an unturned, unmirrored picture
/// lands on the whole pixels that truncating its target gives (as that renderer places it), so a
/// target moving by less than a pixel there draws the same; other draws must match exactly.
bool drawsTheSame(const WorldDraw& a, const WorldDraw& b);

/// The screen as the first draws of a frame left it, while those draws stay the same from frame to
/// frame (the backdrop of a menu, the far layers of a run): a software renderer copies it, one plain
/// copy of the screen, instead of drawing them again. The draws it stands for must be the first of
/// the frame, right after the screen was cleared, and draw only into the screen. A kept layer grows
/// over the draws after it only once they stayed the same for kGrowAfterFrames, and never again over
/// a draw that changed under it: a grown layer that goes takes the draws it stood for before with it,
/// and they must all be drawn (and their pictures prepared) again.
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
  // Half a second at 60 Hz: a cloud halting for a few frames does not make the layer grow over it.
  static constexpr int kGrowAfterFrames = 30;
  static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

  TexturePtr texture_;
  int width_ = 0;
  int height_ = 0;
  SDL_Color clear_{};  // what the screen was cleared to under the draws
  std::vector<WorldDraw> kept_;     // the draws the layer stands for
  std::vector<WorldDraw> before_;   // the frame before's draws
  std::size_t stableBefore_ = 0;    // how many first draws the frame before shared with its own frame before
  int stableFrames_ = 0;            // frames in a row that shared that many first draws with their frame before
  std::size_t growLimit_ = kNoLimit;  // the most draws the layer may stand for: a draw past it changed under it
  std::size_t keepAfter_ = 0;
};

}  // namespace quibo
