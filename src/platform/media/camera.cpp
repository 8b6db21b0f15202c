#include "platform/media/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/media/screen.h"

namespace quibo {

Camera* Camera::main(const Engine& engine) {
  // The engine keeps its list of effective cameras from frame to frame: no walk of the scene here.
  const std::vector<Camera*>& cameras = engine.effectiveOf<Camera>();
  for (Camera* camera : cameras)
    if (camera->gameObject().compareTag("MainCamera")) return camera;
  return cameras.empty() ? nullptr : cameras.front();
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
