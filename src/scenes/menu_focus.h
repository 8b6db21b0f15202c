#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace quibo {

class GameObject;

/// Desktop and controller habits for the menus of its object's Canvas: Tab (Shift+Tab back) moves the
/// focus through the controls in reading order, the arrow keys and a controller's pad or stick move it
/// to the nearest control in that direction, and Enter or a controller's A presses it. Only the
/// controls of the top layer take the focus: a layer that covers the whole screen (a service card,
/// a cover) hides everything drawn before it. The focused control is framed by `ring`, which shows
/// from the first key that moves the focus until the next mouse press or touch.
class MenuFocus : public Component {
 public:
  /// The frame: an object whose four UiImage children are its top, bottom, left and right edges.
  GameObject* ring = nullptr;

  void frameTick() override;

  /// The control that has the focus, or nullptr.
  GameObject* focused() const { return focused_; }

  struct Control;

 private:
  void placeRing(const Control& control);

  GameObject* focused_ = nullptr;
  bool shown_ = false;
};

}  // namespace quibo
