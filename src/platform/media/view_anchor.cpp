/*
 * Fits objects to a camera's view: one part positions an object within the safe area, the other
 * scales it to cover the view. Both take their camera from viewCamera() and change nothing when
 * there is none.
 */
#include "platform/media/view_anchor.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/media/camera.h"
#include "platform/media/screen.h"

namespace quibo {

// A camera on the direct parent wins over the main camera; farther ancestors are not searched.
const Camera* viewCamera(const Component& rider) {
  if (const GameObject* parent = rider.gameObject().parent())
    if (const auto* camera = parent->getComponent<Camera>()) return camera;
  return Camera::main(rider.engine());
}

void ViewAnchor::place() {
  const Camera* camera = viewCamera(*this);
  if (!camera) return;
  const Vec2 view = camera->viewSize();
  // The insets in world units: the view spans the screen's pixels.
  const Screen::Insets inset = Screen::safeAreaPixels();
  const float perPixelX = view.x / static_cast<float>(Screen::width());
  const float perPixelY = view.y / static_cast<float>(Screen::height());
  // Measured from the view's centre: with a view 16 wide on 1600 pixels, a left inset of 100 puts
  // this edge at -8 + 1 = -7.
  const float left = -0.5f * view.x + inset.left * perPixelX;
  const float right = 0.5f * view.x - inset.right * perPixelX;
  const float bottom = -0.5f * view.y + inset.bottom * perPixelY;
  const float top = 0.5f * view.y - inset.top * perPixelY;
  gameObject().setLocalPosition({left + anchor.x * (right - left) + offset.x, bottom + anchor.y * (top - bottom) + offset.y});
}

void ViewFill::fit() {
  const Camera* camera = viewCamera(*this);
  if (!camera || size.x <= 0.0f || size.y <= 0.0f) return;
  const Vec2 view = camera->viewSize();
  // Each axis only grows: a size of 16 in a view of 20 scales by 1.25, in a view of 12 it stays at
  // 1.
  gameObject().setLocalScale({std::max(view.x / size.x, 1.0f), std::max(view.y / size.y, 1.0f)});
}

}  // namespace quibo
