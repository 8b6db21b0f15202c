#include "platform/media/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/media/screen.h"

namespace quibo {

Camera* Camera::main(const Engine& engine) {
  Camera* tagged = nullptr;
  Camera* first = nullptr;
  engine.forEachObject([&](GameObject& o) {
    if (tagged) return;
    auto* camera = o.getComponent<Camera>();
    if (!camera || !camera->isEffective()) return;
    if (o.compareTag("MainCamera")) tagged = camera;
    else if (!first) first = camera;
  });
  return tagged ? tagged : first;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

float Camera::pixelsPerWorldUnit() const {
  const float k = static_cast<float>(Screen::height()) / (2.0f * std::max(orthographicSize, 1e-4f));
  // 960 / (2 × 4.8f) comes out as 99.999996, which would draw every sprite one pixel short once
  // the renderer cuts its rectangle to whole pixels: a density that is whole but for float rounding
  // counts as whole.
  const float whole = std::round(k);
  return std::fabs(k - whole) <= whole * 1e-6f ? whole : k;
}

Vec2 Camera::worldToScreenPoint(Vec2 world) const {
  const Vec2 centre = gameObject().position();
  const float k = pixelsPerWorldUnit();
  return {(world.x - centre.x) * k + static_cast<float>(Screen::width()) * 0.5f,
          (world.y - centre.y) * k + static_cast<float>(Screen::height()) * 0.5f};
}

Vec2 Camera::screenToWorldPoint(Vec2 screen) const {
  const Vec2 centre = gameObject().position();
  const float k = pixelsPerWorldUnit();
  return {(screen.x - static_cast<float>(Screen::width()) * 0.5f) / k + centre.x,
          (screen.y - static_cast<float>(Screen::height()) * 0.5f) / k + centre.y};
}

}  // namespace quibo
