#include "platform/media/render_system.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>

#include "platform/engine/engine.h"
#include "platform/media/camera.h"
#include "platform/media/display.h"
#include "platform/media/internal/image_surface.h"
#include "platform/media/internal/renderer_image_cache.h"
#include "platform/media/internal/memory_release.h"
#include "platform/media/internal/still_layer.h"
#include "platform/media/sprite_renderer.h"
#include "platform/media/texture_cache.h"
#include "platform/platform_context.h"

namespace quibo {

namespace {
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The camera's pixels per world unit, its position, and half the screen's size in pixels.
struct View {
  float k;
  Vec2 eye;
  float halfWidth;
  float halfHeight;
};

// Fills everything of `d` but its image with where and how `r` is drawn through `view`; false when
// it draws nothing on the screen.
bool place(const SpriteRenderer& r, const View& view, WorldDraw& d) {
  if (r.sprite.empty() || !(r.color.a > 0.0f)) return false;
  const GameObject& object = r.gameObject();
  const Sprite& sprite = r.sprite;
  const PixelRect region = sprite.rect();
  if (region.width <= 0 || region.height <= 0) return false;
  const Vec2 scale = object.lossyScale();
  const bool mirrorX = (scale.x < 0.0f) != r.flipX;
  const bool mirrorY = (scale.y < 0.0f) != r.flipY;
  const float w = static_cast<float>(region.width) / sprite.pixelsPerUnit() * std::fabs(scale.x) * view.k;
  const float h = static_cast<float>(region.height) / sprite.pixelsPerUnit() * std::fabs(scale.y) * view.k;
  if (!(w > 0.0f) || !(h > 0.0f)) return false;
  const Vec2 p = object.position();
  const float px = (p.x - view.eye.x) * view.k + view.halfWidth;
  const float py = view.halfHeight - (p.y - view.eye.y) * view.k;
  // The pivot within the drawn rectangle, whose y runs down; mirrored with the picture.
  const float pivotX = (mirrorX ? 1.0f - sprite.pivot().x : sprite.pivot().x) * w;
  const float pivotY = (mirrorY ? sprite.pivot().y : 1.0f - sprite.pivot().y) * h;
  if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(w) || !std::isfinite(h)) return false;
  const float reach = w + h;  // bounds any rotation of the rectangle about its pivot
  if (px + reach < 0.0f || px - reach > view.halfWidth * 2.0f || py + reach < 0.0f || py - reach > view.halfHeight * 2.0f) return false;
  d.source = {region.x, region.y, region.width, region.height};
  d.target = {px - pivotX, py - pivotY, w, h};
  d.tint = {channel(r.color.r), channel(r.color.g), channel(r.color.b), channel(r.color.a)};
  d.angle = -object.rotation();
  d.centre = {pivotX, pivotY};
  d.flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
  return true;
}

// Draws `image` as `d` says; `backdrop`: see RendererImageCache::draw. False when it could not.
bool drawOne(RendererImageCache& images, const Image& image, const WorldDraw& d, std::optional<SDL_Color> backdrop) {
  if (d.angle == 0.0f && d.flip == SDL_FLIP_NONE) {
    images.draw(image, d.source, d.target.x, d.target.y, d.target.w, d.target.h, d.tint, backdrop);
    return true;
  }
  SDL_Texture* texture = images.texture(image);
  if (!texture) return false;
  SDL_SetTextureColorMod(texture, d.tint.r, d.tint.g, d.tint.b);
  SDL_SetTextureAlphaMod(texture, d.tint.a);
  const SDL_Rect source{d.source.x, d.source.y, d.source.width, d.source.height};
  SDL_RenderCopyExF(images.renderer(), texture, &source, &d.target, static_cast<double>(d.angle), &d.centre,
                    static_cast<SDL_RendererFlip>(d.flip));
  return true;
}

}  // namespace

struct RenderSystem::WorldFrame {
  /// An effective renderer's draw in this frame (its image left out), by its place in the scene;
  /// `image` null: it draws nothing.
  struct Placed {
    const Image* image = nullptr;
    WorldDraw draw;
  };
  std::vector<Placed> placed;
  std::vector<WorldDraw> draws;  // without a GPU, the frame's draws in order
  StillLayer still;
};

RenderSystem::RenderSystem(Display& display) : display_(display), world_(std::make_unique<WorldFrame>()) {}

RenderSystem::~RenderSystem() = default;

std::size_t RenderSystem::stillLayerBytes() const { return world_->still.bytes(); }

void RenderSystem::requestCapture(std::filesystem::path path) { requested_.push_back(std::move(path)); }

void RenderSystem::scheduleCapture(std::uint64_t frame, std::filesystem::path path) {
  scheduled_.push_back({frame, std::move(path)});
}

void RenderSystem::render(Engine& engine) {
  display_.refreshSize();
  display_.images().frameStarted();
  // The free memory goes back before the third frame of a scene draws: its first two prepared the
  // scene's pictures, and the still layer kept in this one then comes on top of what they hold alone.
  if (framesToRelease_ > 0 && --framesToRelease_ == 0) returnFreeMemory();
  // Not in a scene's first frames: their copies reuse the free memory the scene before left.
  display_.images().releaseBeforeLargeCopies(framesToRelease_ == 0);
  SDL_Renderer* renderer = display_.renderer();
  const Camera* camera = Camera::main(engine);
  if (camera) {
    drawWorld(engine, *camera);
  } else {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    spritesDrawn_ = stillDrawn_ = 0;
  }
  painter_.paint(engine, display_.images());
  engine.stats().raiseTo("imagePlaceholders", platform().textures().failureCount());
  writeCaptures(engine.time().frameCount());
  const auto presenting = std::chrono::steady_clock::now();
  display_.present();
  engine.presentTook(std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - presenting).count());
}

void RenderSystem::sceneLoaded(Engine&) {
  // Counted down as each frame starts: the release comes at the start of the scene's third frame.
  constexpr int kFramesBeforeRelease = 3;
  framesToRelease_ = kFramesBeforeRelease;
}

void RenderSystem::sortSprites(const std::vector<SpriteRenderer*>& effective) {
  // Scene order breaks ties, so an unstable sort gives the stable order and needs no buffer.
  const auto before = [this](std::uint32_t a, std::uint32_t b) {
    const int first = orders_[a], second = orders_[b];
    return first != second ? first < second : a < b;
  };
  if (effective != sprites_) {
    sprites_ = effective;
    drawOrder_.resize(sprites_.size());
    std::iota(drawOrder_.begin(), drawOrder_.end(), std::uint32_t{0});
  } else if (std::is_sorted(drawOrder_.begin(), drawOrder_.end(), before)) {
    return;
  }
  std::sort(drawOrder_.begin(), drawOrder_.end(), before);
}

void RenderSystem::drawWorld(Engine& engine, const Camera& camera) {
  const Color background = camera.backgroundColor;
  const SDL_Color clear{channel(background.r), channel(background.g), channel(background.b), 255};
  const View view{camera.pixelsPerWorldUnit(), camera.gameObject().position(), static_cast<float>(display_.width()) * 0.5f,
                  static_cast<float>(display_.height()) * 0.5f};
  // One pass in scene order, the order in which the renderers and their objects mostly lie in memory,
  // reads each of them once a frame: its order for the sort, where and how it is drawn for the draws.
  const std::vector<SpriteRenderer*>& effective = engine.effectiveOf<SpriteRenderer>();
  std::vector<WorldFrame::Placed>& placed = world_->placed;
  placed.resize(effective.size());
  orders_.resize(effective.size());
  for (std::size_t i = 0; i < effective.size(); ++i) {
    const SpriteRenderer& r = *effective[i];
    orders_[i] = r.sortingOrder;
    placed[i].image = place(r, view, placed[i].draw) ? r.sprite.image().get() : nullptr;
  }
  sortSprites(effective);

  SDL_Renderer* renderer = display_.renderer();
  RendererImageCache& images = display_.images();
  spritesDrawn_ = stillDrawn_ = 0;
  if (!images.isSoftware()) {
    // A GPU draws every sprite: nothing is gathered.
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer);
    bool first = true;
    for (const std::uint32_t index : drawOrder_) {
      const WorldFrame::Placed& p = placed[index];
      if (!p.image) continue;
      if (drawOne(images, *p.image, p.draw, first ? std::optional<SDL_Color>(clear) : std::nullopt)) ++spritesDrawn_;
      first = false;
    }
    return;
  }

  // Without a GPU, the first draws that stay the same from frame to frame are copied as one layer, so
  // the frame's draws are gathered first.
  world_->draws.clear();
  for (const std::uint32_t index : drawOrder_) {
    if (!placed[index].image) continue;
    world_->draws.push_back(placed[index].draw);
    world_->draws.back().image = sprites_[index]->sprite.image();
  }
  const std::size_t covered = world_->still.covered(world_->draws, display_.width(), display_.height(), clear);
  if (covered > 0) {
    world_->still.copy(renderer);  // every pixel of the screen: nothing to clear under it
  } else {
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer);
  }
  spritesDrawn_ = stillDrawn_ = covered;
  for (std::size_t i = covered; i < world_->draws.size(); ++i) {
    const WorldDraw& d = world_->draws[i];
    // The first picture of the frame lies on the clear colour alone.
    if (!drawOne(images, *d.image, d, i == 0 ? std::optional<SDL_Color>(clear) : std::nullopt)) continue;
    ++spritesDrawn_;
    if (i + 1 == world_->still.keepAfter()) world_->still.keep(renderer, world_->draws);
  }
  world_->still.frameDrawn(world_->draws);
}

void RenderSystem::writeCaptures(std::uint64_t frame) {
  std::vector<std::filesystem::path> due;
  due.swap(requested_);
  std::erase_if(scheduled_, [&](Scheduled& s) {
    if (s.frame != frame) return s.frame < frame;  // a frame already past is dropped
    due.push_back(std::move(s.path));
    return true;
  });
  if (due.empty()) return;
  const std::shared_ptr<const Image> shot = display_.readPixels();
  for (auto& path : due) {
    if (!shot) {
      ++outcomes_->failed;
      continue;
    }
    platform().io().post([shot, path = std::move(path)] { return writePng(*shot, path); },
                         [outcomes = outcomes_](bool written) { ++(written ? outcomes->written : outcomes->failed); });
  }
}

}  // namespace quibo
