#include "platform/engine/input.h"

#include <algorithm>

namespace quibo {

namespace {
// The keys of the "Jump" button.
bool anyJump(const std::set<std::string>& keys) {
  return keys.contains("Space") || keys.contains("Up") || keys.contains("GamepadA");
}
}  // namespace

bool Input::getButtonUp(std::string_view button) const { return button == "Jump" ? anyJump(keysUp_) : getKeyUp(button); }

bool Input::tapped() const {
  if (pressClaimed_) return false;
  if (getButtonUp("Jump") || mouseDown_) return true;
  return std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) { return t.phase == TouchPhase::Began; });
}

void Input::beginFrame() {
  keysDown_.clear();
  keysUp_.clear();
  mouseDown_ = mouseUp_ = false;
  // Touches that ended are gone; the others carry over as stationary until the platform says more.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) t.phase = TouchPhase::Stationary;
  presses_.clear();
  clicks_.clear();
  pressClaimed_ = false;
}

void Input::keyDown(std::string key) {
  if (keysHeld_.insert(key).second) keysDown_.insert(std::move(key));  // key repeat is not a new press
}

void Input::keyUp(std::string key) {
  keysHeld_.erase(key);
  keysUp_.insert(std::move(key));
}

void Input::mouseButtonDown(Vec2 position) {
  mousePosition_ = position;
  mouseDown_ = mouseHeld_ = true;
  presses_.push_back(position);
}

void Input::mouseButtonUp(Vec2 position) {
  mousePosition_ = position;
  mouseUp_ = true;
  mouseHeld_ = false;
}

void Input::touch(Touch t) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& o) { return o.fingerId == t.fingerId; });
  if (t.phase == TouchPhase::Began) presses_.push_back(t.position);
  if (it == touches_.end()) touches_.push_back(t);
  else *it = t;
}

void Input::scriptedTap() {
  keysDown_.insert("Space");
  keysUp_.insert("Space");
}

}  // namespace quibo
