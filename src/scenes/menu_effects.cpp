/*
 * Creates menu pictures and runs small behaviours that each adjust the object they sit on. The
 * timed ones restart their clock when enabled and advance it by the frame's delta, while the
 * others keep no clock and recompute their result from current state on every tick. A behaviour
 * that needs a sibling component looks it up each time and does nothing while it is absent.
 */
#include "scenes/menu_effects.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/io/app_paths.h"
#include "platform/media/canvas.h"
#include "platform/media/screen.h"
#include "platform/media/ui_image.h"
#include "platform/media/ui_text.h"
#include "platform/platform_context.h"

namespace quibo {

Sprite menuSprite(const char* file) { return Sprite::fromFile(platform().paths().assetsDir / "sprites" / "ui" / file); }

UiImage& menuPicture(Engine& engine, const char* name, GameObject& parent, Vec2 position, Vec2 size, Sprite sprite,
                     Color tint) {
  GameObject& object = engine.createObject(name, &parent);
  object.setLocalPosition(position);
  auto& image = object.addComponent<UiImage>();
  image.size = size;
  image.sprite = std::move(sprite);
  image.color = tint;
  image.raycastTarget = false;
  return image;
}

void MenuCanvasFit::fit() {
  auto* canvas = gameObject().getComponent<Canvas>();
  if (!canvas) return;
  const float screenAspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
  const float referenceAspect = canvas->referenceResolution.x / canvas->referenceResolution.y;
  canvas->matchWidthOrHeight = screenAspect < referenceAspect ? 0.0f : 1.0f;
}

void MenuFillCanvas::fit() {
  auto* panel = gameObject().getComponent<UiPanel>();
  const Canvas* canvas = panel ? panel->canvas() : nullptr;
  if (!canvas) return;
  const Vec2 size = canvas->size();
  // A scale factor of zero or less cannot be divided by below, so the panel then takes the full
  // canvas size.
  if (!safeArea || canvas->scaleFactor() <= 0.0f) {
    panel->size = size;
    return;
  }
  const Screen::Insets inset = Screen::safeAreaPixels();
  const float perPixel = 1.0f / canvas->scaleFactor();  // canvas units
  panel->size = {size.x - (inset.left + inset.right) * perPixel, size.y - (inset.top + inset.bottom) * perPixel};
  // Unequal insets move the panel's centre: at scale factor 2, a top inset of 100 pixels and a
  // bottom one of 40 take 70 units off the height and shift it 15 units down.
  gameObject().setLocalPosition({(inset.left - inset.right) * 0.5f * perPixel, (inset.bottom - inset.top) * 0.5f * perPixel});
}

void MenuPulse::enabled() {
  elapsed_ = 0.0f;
  running_ = true;
}

void MenuPulse::frameTick() {
  if (!running_) return;
  elapsed_ += engine().time().deltaTime();
  const float t = std::min(elapsed_ / duration, 1.0f);
  // Half a sine wave: with the default amplitude the scale is 1.12 at t = 0.5 and back to 1 at t =
  // 1.
  const float swell = 1.0f + amplitude * std::sin(t * 3.14159265f);
  gameObject().setLocalScale({swell, swell});
  if (t >= 1.0f) running_ = false;
}

// Deactivation in mid-swell would otherwise leave the object enlarged.
void MenuPulse::disabled() {
  running_ = false;
  gameObject().setLocalScale({1.0f, 1.0f});
}

// Taken once, so repeated activations do not climb from where the last rise ended.
void MenuPop::created() { start_ = gameObject().localPosition(); }

void MenuPop::enabled() {
  elapsed_ = 0.0f;
  gameObject().setLocalPosition(start_);
}

void MenuPop::frameTick() {
  auto* text = gameObject().getComponent<UiText>();
  if (!text || elapsed_ >= duration) return;
  elapsed_ += engine().time().runningDeltaTime();
  const float t = std::min(elapsed_ / duration, 1.0f);
  gameObject().setLocalPosition({start_.x, start_.y + rise * t});
  // The fade starts slowly: halfway through, alpha is still 0.75.
  text->color.a = 1.0f - t * t;
}

void MenuNotice::frameTick() {
  elapsed_ += engine().time().runningDeltaTime();
  if (elapsed_ >= duration) gameObject().setActive(false);
}

void MenuMirroredPicture::frameTick() {
  if (auto* image = gameObject().getComponent<UiImage>()) {
    image->sprite = gameObject().localScale().x < 0.0f ? mirrored : normal;
  }
}

void MenuSwitchPicture::frameTick() {
  if (auto* image = gameObject().getComponent<UiImage>(); image && isOn) image->sprite = isOn() ? on : off;
}

void MenuPlateFollowsText::frameTick() {
  auto* plate = gameObject().getComponent<UiImage>();
  const GameObject& labelObject = label ? *label : gameObject();
  const auto* text = labelObject.getComponent<UiText>();
  // Alpha hides the plate because deactivating the object would also hide a label that shares it.
  if (plate && text) plate->color.a = labelObject.activeInHierarchy() && !text->text.empty() ? 1.0f : 0.0f;
}

}  // namespace quibo
