#include "platform/engine/input.h"

#include <algorithm>
#include <optional>

namespace quibo {

namespace {
// The keys of the "Jump" button.
bool anyJump(const std::set<std::string>& keys) {
  return keys.contains("Space") || keys.contains("Up") || keys.contains("GamepadA");
}

// What a key does to a text field; nothing for the keys that only type (their text comes apart).
std::optional<Input::TextEdit::Kind> editOf(std::string_view key) {
  using Kind = Input::TextEdit::Kind;
  if (key == "Backspace") return Kind::Erase;
  if (key == "Return" || key == "Keypad Enter" || key == "GamepadA") return Kind::Confirm;
  if (key == "Escape" || key == "AC Back" || key == "GamepadB") return Kind::Cancel;
  return std::nullopt;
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
  textEdits_.clear();
  pressClaimed_ = false;
}

void Input::keyDown(std::string key) {
  if (textEntry_) {
    // Every press counts here, the system's key repeat included: a held Backspace keeps erasing.
    if (const auto kind = editOf(key)) textEdits_.push_back({*kind, {}});
    return;
  }
  if (keysHeld_.insert(key).second) keysDown_.insert(std::move(key));  // key repeat is not a new press
}

void Input::keyUp(std::string key) {
  keysHeld_.erase(key);
  // While text is entered a release is no press of anything either (a Space let go is no tap).
  if (!textEntry_) keysUp_.insert(std::move(key));
}

void Input::setTextEntry(bool on, TextEntryArea area) {
  textEntryArea_ = on ? area : TextEntryArea{};
  if (on == textEntry_) return;
  textEntry_ = on;
  textEdits_.clear();
  composition_.clear();
}

void Input::textTyped(std::string utf8) {
  if (!textEntry_ || utf8.empty()) return;
  composition_.clear();  // a composition ends by being committed
  textEdits_.push_back({TextEdit::Kind::Insert, std::move(utf8)});
}

void Input::textComposed(std::string utf8) {
  if (textEntry_) composition_ = std::move(utf8);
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
