#include "platform/media/view_anchor.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/media/camera.h"

namespace quibo {

const Camera* viewCamera(const Component& rider) {
  if (const GameObject* parent = rider.gameObject().parent())
    if (const auto* camera = parent->getComponent<Camera>()) return camera;
  return Camera::main(rider.engine());
}

void ViewAnchor::place() {
  const Camera* camera = viewCamera(*this);
  if (!camera) return;
  const Vec2 view = camera->viewSize();
  gameObject().setLocalPosition({(anchor.x - 0.5f) * view.x + offset.x, (anchor.y - 0.5f) * view.y + offset.y});
}

void ViewFill::fit() {
  const Camera* camera = viewCamera(*this);
  if (!camera || size.x <= 0.0f || size.y <= 0.0f) return;
  const Vec2 view = camera->viewSize();
  gameObject().setLocalScale({std::max(view.x / size.x, 1.0f), std::max(view.y / size.y, 1.0f)});
}

}  // namespace quibo
