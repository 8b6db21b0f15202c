#include "platform/media/render_system.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/media/camera.h"
#include "platform/media/display.h"
#include "platform/media/image_surface.h"
#include "platform/media/renderer_image_cache.h"
#include "platform/media/sprite_renderer.h"
#include "platform/media/texture_cache.h"
#include "platform/platform_context.h"

namespace quibo {

namespace {
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void collectSprites(GameObject& object, std::vector<SpriteRenderer*>& out) {
  if (!object.activeSelf() || !object.isAwake()) return;
  for (const auto& c : object.components())
    if (auto* r = dynamic_cast<SpriteRenderer*>(c.get()); r && r->enabledSelf() && !r->sprite.empty() && r->color.a > 0.0f)
      out.push_back(r);
  for (const auto& child : object.children()) collectSprites(*child, out);
}
}  // namespace

void RenderSystem::requestCapture(std::filesystem::path path) { requested_.push_back(std::move(path)); }

void RenderSystem::scheduleCapture(std::uint64_t frame, std::filesystem::path path) {
  scheduled_.push_back({frame, std::move(path)});
}

void RenderSystem::render(Engine& engine) {
  display_.refreshSize();
  display_.images().frameStarted();
  SDL_Renderer* renderer = display_.renderer();
  const Camera* camera = Camera::main(engine);
  const Color background = camera ? camera->backgroundColor : Color{0.0f, 0.0f, 0.0f, 1.0f};
  SDL_SetRenderDrawColor(renderer, channel(background.r), channel(background.g), channel(background.b), 255);
  SDL_RenderClear(renderer);
  if (camera) drawWorld(engine, *camera);
  else spritesDrawn_ = 0;
  painter_.paint(engine, display_.images());
  engine.stats().raiseTo("imagePlaceholders", platform().textures().failureCount());
  writeCaptures(engine.time().frameCount());
  const auto presenting = std::chrono::steady_clock::now();
  display_.present();
  engine.presentTook(std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - presenting).count());
}

void RenderSystem::drawWorld(Engine& engine, const Camera& camera) {
  spritesDrawn_ = 0;
  // The list is kept from frame to frame, so that a frame allocates nothing for it.
  sprites_.clear();
  for (const auto& root : engine.roots()) collectSprites(*root, sprites_);
  std::stable_sort(sprites_.begin(), sprites_.end(),
                   [](const SpriteRenderer* a, const SpriteRenderer* b) { return a->sortingOrder < b->sortingOrder; });

  SDL_Renderer* renderer = display_.renderer();
  RendererImageCache& images = display_.images();
  const Color background = camera.backgroundColor;
  const SDL_Color clear{channel(background.r), channel(background.g), channel(background.b), 255};
  const float k = camera.pixelsPerWorldUnit();
  const Vec2 eye = camera.gameObject().position();
  const auto halfWidth = static_cast<float>(display_.width()) * 0.5f;
  const auto halfHeight = static_cast<float>(display_.height()) * 0.5f;
  for (SpriteRenderer* r : sprites_) {
    const GameObject& object = r->gameObject();
    const Sprite& sprite = r->sprite;
    const PixelRect region = sprite.rect();
    if (region.width <= 0 || region.height <= 0) continue;
    const Vec2 scale = object.lossyScale();
    const bool mirrorX = (scale.x < 0.0f) != r->flipX;
    const bool mirrorY = (scale.y < 0.0f) != r->flipY;
    const float w = static_cast<float>(region.width) / sprite.pixelsPerUnit() * std::fabs(scale.x) * k;
    const float h = static_cast<float>(region.height) / sprite.pixelsPerUnit() * std::fabs(scale.y) * k;
    if (!(w > 0.0f) || !(h > 0.0f)) continue;
    const Vec2 p = object.position();
    const float px = (p.x - eye.x) * k + halfWidth;
    const float py = halfHeight - (p.y - eye.y) * k;
    // The pivot within the drawn rectangle, whose y runs down; mirrored with the picture.
    const float pivotX = (mirrorX ? 1.0f - sprite.pivot().x : sprite.pivot().x) * w;
    const float pivotY = (mirrorY ? sprite.pivot().y : 1.0f - sprite.pivot().y) * h;
    const SDL_FRect target{px - pivotX, py - pivotY, w, h};
    if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(w) || !std::isfinite(h)) continue;
    const float reach = w + h;  // bounds any rotation of the rectangle about its pivot
    if (px + reach < 0.0f || px - reach > halfWidth * 2.0f || py + reach < 0.0f || py - reach > halfHeight * 2.0f) continue;
    const ImageTint tint{channel(r->color.r), channel(r->color.g), channel(r->color.b), channel(r->color.a)};
    const float angle = object.rotation();
    if (angle == 0.0f && !mirrorX && !mirrorY) {
      // The first picture of the frame lies on the clear colour alone.
      const std::optional<SDL_Color> backdrop =
          spritesDrawn_ == 0 ? std::optional<SDL_Color>(clear) : std::nullopt;
      images.draw(*sprite.image(), {region.x, region.y, region.width, region.height}, target.x, target.y, target.w, target.h, tint,
                  backdrop);
    } else {
      SDL_Texture* texture = images.texture(*sprite.image());
      if (!texture) continue;
      SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
      SDL_SetTextureAlphaMod(texture, tint.a);
      const SDL_Rect source{region.x, region.y, region.width, region.height};
      const SDL_FPoint centre{pivotX, pivotY};
      const int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
      SDL_RenderCopyExF(renderer, texture, &source, &target, -static_cast<double>(angle), &centre, static_cast<SDL_RendererFlip>(flip));
    }
    ++spritesDrawn_;
  }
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
