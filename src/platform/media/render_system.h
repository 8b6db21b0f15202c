#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine_system.h"
#include "platform/media/ui_painter.h"

namespace quibo {

class Camera;
class Display;
class Engine;
class SpriteRenderer;

/// Draws each frame in the engine's render step: the frame cleared to the main camera's background
/// colour, every effective SpriteRenderer through that camera (ascending sortingOrder, ties in
/// depth-first scene order; a software renderer copies the first of them that stay the same from
/// frame to frame as one StillLayer, which covers every pixel, so such a frame is not cleared), then
/// the UI canvases; then the captures asked for this frame are read
/// and handed to the platform's worker to encode and write, and the frame is presented.
class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(Display& display);
  ~RenderSystem() override;

  void render(Engine& engine) override;
  /// A scene's first frames prepare its pictures; once they are drawn, the memory that preparing
  /// left free goes back to the system.
  void sceneLoaded(Engine& engine) override;

  /// Writes a PNG of the screen at the end of the render step of the frame being run (or, asked
  /// between frames, of the next frame). The file appears whole or not at all, once the worker has
  /// written it.
  void requestCapture(std::filesystem::path path);
  /// Writes a PNG of frame `frame` (Time::frameCount, counting from 1).
  void scheduleCapture(std::uint64_t frame, std::filesystem::path path);
  /// Captures written, and captures that could not be written, as far as the worker has told.
  int capturesWritten() const { return outcomes_->written; }
  int capturesFailed() const { return outcomes_->failed; }

  /// Judge every text drawn against the pixels behind it (see UiPainter::measureContrast).
  void measureContrast(bool on) { painter_.measureContrast = on; }

  /// Sprites drawn in the last frame (for benchmarks and checks).
  std::size_t spritesDrawn() const { return spritesDrawn_; }
  /// Of those, the first ones the last frame copied as one still layer instead of drawing them.
  std::size_t stillDrawn() const { return stillDrawn_; }
  /// Bytes held for the still layer.
  std::size_t stillLayerBytes() const;

 private:
  struct Scheduled {
    std::uint64_t frame;
    std::filesystem::path path;
  };
  /// Brings drawOrder_ in line with `effective` (the scene's effective renderers, in scene order,
  /// whose orders are in orders_).
  void sortSprites(const std::vector<SpriteRenderer*>& effective);
  void drawWorld(Engine& engine, const Camera& camera);
  void writeCaptures(std::uint64_t frame);

  Display& display_;
  UiPainter painter_;
  std::vector<std::filesystem::path> requested_;
  std::vector<Scheduled> scheduled_;
  struct Outcomes {
    int written = 0;
    int failed = 0;
  };
  // Shared with the worker's completions, which may come after this system is gone.
  std::shared_ptr<Outcomes> outcomes_ = std::make_shared<Outcomes>();
  // Frames to draw after a scene load before the free memory is handed back; 0: nothing to do.
  int framesToRelease_ = 0;
  std::size_t spritesDrawn_ = 0;
  std::size_t stillDrawn_ = 0;
  // Kept from frame to frame, so that a frame allocates nothing for them: the effective renderers as
  // last sorted, their sortingOrders in this frame, and their drawing order (indices into them by
  // sortingOrder, then scene order), which a frame sorts again only when a renderer came, went or
  // changed its order.
  std::vector<SpriteRenderer*> sprites_;
  std::vector<int> orders_;
  std::vector<std::uint32_t> drawOrder_;
  struct WorldFrame;  // the frame's world draws, and the layer of those that stay the same
  std::unique_ptr<WorldFrame> world_;
};

}  // namespace quibo
