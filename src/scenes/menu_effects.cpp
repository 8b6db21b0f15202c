#include "scenes/menu_effects.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/io/app_paths.h"
#include "platform/media/canvas.h"
#include "platform/media/image.h"
#include "platform/media/screen.h"
#include "platform/media/text_layout.h"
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

void MenuPulse::enabled() {
  elapsed_ = 0.0f;
  running_ = true;
}

void MenuPulse::frameTick() {
  if (!running_) return;
  elapsed_ += engine().time().deltaTime();
  const float t = std::min(elapsed_ / duration, 1.0f);
  const float swell = 1.0f + amplitude * std::sin(t * 3.14159265f);
  gameObject().setLocalScale({swell, swell});
  if (t >= 1.0f) running_ = false;
}

void MenuPulse::disabled() {
  running_ = false;
  gameObject().setLocalScale({1.0f, 1.0f});
}

void MenuMirroredPicture::frameTick() {
  if (auto* image = gameObject().getComponent<UiImage>()) {
    image->sprite = gameObject().localScale().x < 0.0f ? mirrored : normal;
  }
}

void MenuPlateFollowsText::frameTick() {
  auto* plate = gameObject().getComponent<UiImage>();
  const auto* label = gameObject().getComponent<UiText>();
  if (plate && label) plate->color.a = label->text.empty() ? 0.0f : 1.0f;
}

void MenuTextFit::frameTick() {
  auto* label = gameObject().getComponent<UiText>();
  if (!label) return;
  const std::string key = label->font + '\n' + (label->bold ? "b" : "r") + '\n' + label->text;
  if (key == measured_) return;
  measured_ = key;
  label->fontSize = maxFontSize;
  if (label->text.empty()) return;
  // Measured at the largest size; the width of a text grows in proportion to its size.
  const int size = static_cast<int>(std::lround(maxFontSize));
  const TextSize measured = measureText(label->text, label->font, size, label->bold);
  if (measured.width <= 0) return;
  const float width = static_cast<float>(measured.width);
  if (width > maxWidth) label->fontSize = std::max(1.0f, std::floor(maxFontSize * maxWidth / width));
}

}  // namespace quibo
