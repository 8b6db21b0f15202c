#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace quibo {

class GameObject;

/// Desktop and controller habits for the menus of its object's Canvas: Tab (Shift+Tab back) moves the
/// focus through the controls in reading order, the arrow keys and a controller's pad or stick move it
/// to the nearest control in that direction, and Enter or a controller's A presses it. Only the
/// controls of the top layer take the focus: a layer that covers the whole screen (a service card,
/// a cover) hides everything drawn before it. The focused control is framed by `ring` (its children:
/// the four edges of a dark rim, then the four of a yellow band over it), which shows
/// from the first key that moves the focus until the next mouse press or touch.
///
/// When the controls on screen change under the focus, it follows them: a panel or card that opens
/// (new controls where the focused one was pressed or went away) takes it to its first control in
/// reading order; when it closes, the control that opened it has it again; a focused control that
/// goes for another reason hands it to the nearest control of its own group (the controls under the
/// same nearest parent). Moved that way the focus waits unframed where it landed: the next key frames
/// it there, so that a second Enter never presses a control the player has not seen framed.
class MenuFocus : public Component {
 public:
  /// The frame: an object whose four UiImage children are its top, bottom, left and right edges.
  GameObject* ring = nullptr;

  void frameTick() override;

  /// The control that has the focus, or nullptr.
  GameObject* focused() const { return focused_; }

  struct Control;

 private:
  /// Moves the focus after the controls on screen changed; `controls` in reading order.
  void followChanges(const std::vector<Control>& controls);
  /// The control of `controls` nearest to where the focus was, in the deepest group it shared.
  GameObject* nearestInGroup(const std::vector<Control>& controls) const;
  void remember(const Control& control);
  void placeRing(const Control& control);

  GameObject* focused_ = nullptr;
  // The focused control and its ancestors, from it upwards, and its centre, as last seen on screen.
  // Only compared, never followed: the control may be gone.
  std::vector<const GameObject*> focusedPath_;
  Vec2 focusedCentre_;
  // The controls on screen in the last frame, ordered by address.
  std::vector<const GameObject*> previous_;
  // The controls that opened the panels and cards still open, the latest last. Only compared.
  std::vector<const GameObject*> openers_;
  bool pressed_ = false;  // the last frame's Enter pressed the focused control
  bool shown_ = false;
};

}  // namespace quibo
