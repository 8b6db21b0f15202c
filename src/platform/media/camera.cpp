#include "platform/media/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/media/screen.h"

namespace quibo {

namespace {
// Depth first; true once the tagged camera is found, which ends the walk.
bool findCamera(const GameObject& o, Camera*& tagged, Camera*& first) {
  if (auto* camera = o.getComponent<Camera>(); camera && camera->isEffective()) {
    if (o.compareTag("MainCamera")) {
      tagged = camera;
      return true;
    }
    if (!first) first = camera;
  }
  for (const auto& child : o.children())
    if (findCamera(*child, tagged, first)) return true;
  return false;
}
}  // namespace

Camera* Camera::main(const Engine& engine) {
  Camera* tagged = nullptr;
  Camera* first = nullptr;
  for (const auto& root : engine.roots())
    if (findCamera(*root, tagged, first)) break;
  return tagged ? tagged : first;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

float Camera::pixelsPerWorldUnit() const {
  const float frameHeight = 2.0f * std::max(orthographicSize, 1e-4f);
  const auto width = static_cast<float>(Screen::width());
  const auto height = static_cast<float>(Screen::height());
  const float byHeight = height / frameHeight;
  const float byWidth = width / (frameHeight * std::max(designAspect, 1e-4f));
  const float byWidest = width / (frameHeight * std::max(widestAspect, designAspect));
  const float k = std::max(std::min(byHeight, byWidth), byWidest);
  // 960 / (2 × 4.8f) comes out as 99.999996, which would draw every sprite one pixel short once
  // the renderer cuts its rectangle to whole pixels: a density that is whole but for float rounding
  // counts as whole.
  const float whole = std::round(k);
  return std::fabs(k - whole) <= whole * 1e-6f ? whole : k;
}

Vec2 Camera::viewSize() const {
  const float k = pixelsPerWorldUnit();
  return {static_cast<float>(Screen::width()) / k, static_cast<float>(Screen::height()) / k};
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
