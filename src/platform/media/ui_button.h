#pragma once

#include <functional>

#include "platform/engine/component.h"

namespace quibo {

/// Makes its object's UI rectangle pressable: the rectangle of a UiElement on the same object (without
/// one the button has no area and only scripted clicks reach it). A press (mouse press or touch begin)
/// goes to the topmost UI element under it that is a raycast target or has an effective button; if that
/// element's object
/// or one of its ancestors has an effective, interactable button, the nearest such button takes the
/// press: `onClick` runs during the event step of the frame, and the press is not also a gameplay tap
/// (Input::tapped answers false). A scripted `click NAME` presses the button of the first active
/// object named NAME that has an effective one.
class UiButton : public Component {
 public:
  UiButton() = default;
  explicit UiButton(std::function<void()> handler) : onClick(std::move(handler)) {}

  std::function<void()> onClick;
  bool interactable = true;

  /// Runs onClick when the button is effective and interactable; true when it ran.
  bool press();
};

}  // namespace quibo
