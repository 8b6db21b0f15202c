#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace quibo {

class Camera;

/// Keeps an object that rides on a camera (a child of the camera's object) at a place of what the
/// screen shows, whatever the screen's shape: `anchor` of the view's safe area ((0, 0) its bottom left,
/// (1, 1) its top right; the whole view where the screen has no insets, Screen::safeAreaPixels) moved
/// by `offset` world units. Placed when it becomes effective and on every frame.
class ViewAnchor : public Component {
 public:
  Vec2 anchor{0.5f, 0.5f};
  Vec2 offset;

  void enabled() override { place(); }
  void frameTick() override { place(); }

 private:
  void place();
};

/// Scales an object that rides on a camera so that a picture `size` world units large at scale 1
/// covers the whole view, stretched in either direction but never drawn smaller than `size`.
class ViewFill : public Component {
 public:
  Vec2 size{1.0f, 1.0f};

  void enabled() override { fit(); }
  void frameTick() override { fit(); }

 private:
  void fit();
};

/// The camera an object riding on one follows: its parent's, else the scene's main camera.
const Camera* viewCamera(const Component& rider);

}  // namespace quibo
