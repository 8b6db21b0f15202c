#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/media/internal/band_workers.h"
#include "platform/media/internal/prepared_image.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace quibo {

class Image;

/// Colour and alpha a picture is multiplied by when drawn, each 0..255.
struct ImageTint {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;
};

/// What one renderer made from pictures, and the drawing of pictures through it: the texture of each
/// picture (made on its first draw), and, for a software renderer, pictures prepared at the sizes they
/// are drawn (PreparedImage), kept while there is room in a budget (least recently used sizes go
/// first). Keyed by picture identity; what was made for a picture that is gone is freed by
/// dropUnused(). Everything it made goes with it, so it must go before its renderer.
class RendererImageCache {
 public:
  static constexpr std::size_t kPreparedBudgetBytes = std::size_t{64} << 20;
  /// A prepared size not drawn for this many frames goes: copies are kept only at the sizes drawn.
  static constexpr std::uint64_t kUndrawnFrames = 60;
  /// A copy of at least this many bytes, made while releaseBeforeLargeCopies() allows it, is made after
  /// the allocator's free memory went back to the system.
  static constexpr std::size_t kReleaseBeforeBytes = std::size_t{4} << 20;

  /// `software`: `renderer` draws in software, and unrotated pictures are drawn from prepared sizes,
  /// in bands on worker threads when `bandWorkers` allows (BandWorkers::threadsForThisMachine()).
  RendererImageCache(SDL_Renderer* renderer, bool software, bool bandWorkers = true);
  ~RendererImageCache();
  RendererImageCache(const RendererImageCache&) = delete;
  RendererImageCache& operator=(const RendererImageCache&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  bool isSoftware() const { return software_; }

  /// The texture of the whole picture, blending; nullptr when it cannot be made (tried again next time).
  SDL_Texture* texture(const Image& image);
  /// `region` of the picture (clipped to it) resampled to `width` × `height` with `look`, made on first
  /// use. Only the part `window` of that size is made (an empty window: all of it); a part made before
  /// that holds `window` serves for it (several objects may draw one picture at one size and look in
  /// places of their own; a part left behind goes once it is no longer drawn). When none does, the
  /// part `reach` is made if it holds `window` (room for the picture to move). nullptr for an empty
  /// region, size or window, one too large to keep, or when its textures cannot be made.
  const PreparedImage* prepared(const Image& image, PixelBox region, int width, int height, PixelBox window = {},
                                const PreparedLook& look = {}, PixelBox reach = {});

  /// Draws `source` (pixels of `image`, clipped to it) into `target` (renderer pixels), multiplied by
  /// `tint`, blended over what is there. The picture is the one SDL_RenderCopyF draws; a software
  /// renderer draws it from a prepared size, falling back to SDL_RenderCopyF when none can be kept.
  /// `backdrop`: the target holds only that colour where the picture goes (the first draw after a
  /// clear), so an unfaded picture can be flattened onto it and copied. A look (colour tint, backdrop)
  /// goes into the prepared copy instead of being applied at each draw when the picture is first drawn
  /// at that size in this frame (several objects may draw one picture at one size with looks of their
  /// own: each gets its copy at once) or was drawn with that look in the frame before too; a look that
  /// changes every frame stays a draw-time one.
  void draw(const Image& image, PixelBox source, float targetX, float targetY, float targetWidth, float targetHeight, ImageTint tint,
            std::optional<SDL_Color> backdrop = {});

  /// Whether a large copy (kReleaseBeforeBytes) is made after the free memory went back to the system:
  /// within a scene, the copies that went (those a still layer stands for) leave it scattered in pieces
  /// a large copy does not fit in, so that it would come on top of them; right after a scene load the
  /// free memory is what the load's copies reuse.
  void releaseBeforeLargeCopies(bool allowed) { releaseBeforeLarge_ = allowed; }
  /// Starts a frame: frees the textures and prepared sizes of the pictures that are gone and the
  /// prepared sizes not drawn for kUndrawnFrames, and turns the tints drawn in the frame that ended
  /// into those of the frame before (the render system calls it once a frame, before drawing). The
  /// freed memory stays with the allocator: the next scene load prepares as much again, and memory
  /// handed back would have to be faulted in anew then (the render system hands it back after loads).
  void frameStarted();
  /// Frees the textures and prepared sizes of the pictures that are gone.
  void dropUnused();
  /// Bytes of prepared sizes held, at most kPreparedBudgetBytes.
  std::size_t preparedBytes() const { return preparedTotal_; }

 private:
  struct Prepared {
    PixelBox region;
    int width = 0;
    int height = 0;
    PixelBox window;
    PreparedLook look;
    std::uint64_t lastUse = 0;
    std::uint64_t madeInFrame = 0;
    std::uint64_t drawnInFrame = 0;
    PreparedImage image;
  };
  struct Entry {
    std::weak_ptr<const Image> image;  // expired: the picture is gone, and its address may be another's
    TexturePtr texture;
    std::vector<Prepared> prepared;
    // The looks (tint colour and backdrop) it was drawn with in this frame and in the frame before.
    std::vector<std::uint64_t> looksNow;
    std::vector<std::uint64_t> looksBefore;
  };
  Entry& entryFor(const Image& image);
  /// Drops the least recently used prepared sizes until `bytes` more fit the budget.
  void makeRoomFor(std::size_t bytes);
  void dropPrepared(Entry& entry, std::size_t index);
  void dropAllPrepared(Entry& entry);

  SDL_Renderer* renderer_;
  bool software_;
  std::unordered_map<const Image*, Entry> entries_;
  std::uint64_t useClock_ = 0;
  std::uint64_t frame_ = 0;  // counts frameStarted()
  std::size_t preparedTotal_ = 0;
  bool releaseBeforeLarge_ = false;
  // Share out the pixel work of the large pictures a scene's first frame prepares (software only).
  BandWorkers workers_;
};

}  // namespace quibo
