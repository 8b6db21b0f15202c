#include "scenes/menu_focus.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/media/canvas.h"
#include "platform/media/ui_button.h"
#include "platform/media/ui_image.h"

namespace quibo {

struct MenuFocus::Control {
  GameObject* object;
  UiRect2 rect;
  UiButton* button;
};

namespace {

using Control = MenuFocus::Control;

UiButton* pressableButton(GameObject& object) {
  auto* button = object.getComponent<UiButton>();
  if (!button || !button->isEffective() || !button->interactable || !button->onClick) return nullptr;
  return button;
}

/// The controls of the top layer, in drawing order.
std::vector<Control> topLayer(const Canvas& canvas, const GameObject* ring) {
  std::vector<Control> controls;
  const Vec2 screen = canvas.size();
  canvas.forEachInDrawOrder([&](GameObject& object, const UiRect2& rect) {
    if (&object == ring || &object == &canvas.gameObject()) return;
    const auto* element = object.getComponent<UiElement>();
    if (!element || !element->enabledSelf()) return;
    // A layer over the whole screen that takes presses hides what lies under it.
    if (element->raycastTarget && rect.size.x >= screen.x && rect.size.y >= screen.y) controls.clear();
    if (UiButton* button = pressableButton(object); button && rect.size.x > 0.0f && rect.size.y > 0.0f)
      controls.push_back({&object, rect, button});
  });
  return controls;
}

bool readsBefore(const Control& a, const Control& b) {
  // Rows from the top; within a row (centres closer than half a control) from the left.
  const float rowTolerance = std::min(a.rect.size.y, b.rect.size.y) * 0.5f;
  if (std::abs(a.rect.centre.y - b.rect.centre.y) > rowTolerance) return a.rect.centre.y > b.rect.centre.y;
  return a.rect.centre.x < b.rect.centre.x;
}

/// The nearest control from `from` in direction `dir`, favouring those straight ahead; nullptr when
/// none lies that way.
const Control* nearestToward(const std::vector<Control>& controls, const Control& from, Vec2 dir) {
  const Control* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const Control& c : controls) {
    if (c.object == from.object) continue;
    const Vec2 d{c.rect.centre.x - from.rect.centre.x, c.rect.centre.y - from.rect.centre.y};
    const float ahead = d.x * dir.x + d.y * dir.y;
    if (ahead <= 1.0f) continue;
    const float aside = std::abs(d.x * dir.y - d.y * dir.x);
    const float score = ahead + 2.0f * aside;
    if (score < bestScore) {
      bestScore = score;
      best = &c;
    }
  }
  return best;
}

bool anyKeyDown(const Input& input, std::initializer_list<const char*> keys) {
  return std::any_of(keys.begin(), keys.end(), [&](const char* key) { return input.getKeyDown(key); });
}

bool holds(const std::vector<Control>& controls, const GameObject* object) {
  return std::any_of(controls.begin(), controls.end(), [&](const Control& c) { return c.object == object; });
}

// A bound on the panels and cards open one over another: older openers are forgotten first.
constexpr std::size_t kMaxOpeners = 16;

}  // namespace

void MenuFocus::remember(const Control& control) {
  focusedPath_.clear();
  for (const GameObject* o = control.object; o; o = o->parent()) focusedPath_.push_back(o);
  focusedCentre_ = control.rect.centre;
}

GameObject* MenuFocus::nearestInGroup(const std::vector<Control>& controls) const {
  // Ranked by the group shared with the lost control (the nearer its parent, the better), then by how
  // far below that group the control sits (a sibling before a cousin), then by distance.
  struct Rank {
    std::size_t groupUp = std::numeric_limits<std::size_t>::max();
    std::size_t levelsDown = std::numeric_limits<std::size_t>::max();
    float distance = std::numeric_limits<float>::max();
    bool operator<(const Rank& o) const {
      if (groupUp != o.groupUp) return groupUp < o.groupUp;
      if (levelsDown != o.levelsDown) return levelsDown < o.levelsDown;
      return distance < o.distance;
    }
  };
  GameObject* best = nullptr;
  Rank bestRank;
  for (const Control& c : controls) {
    Rank rank;
    std::size_t levels = 1;
    for (const GameObject* o = c.object->parent(); o; o = o->parent(), ++levels) {
      const auto at = std::find(focusedPath_.begin(), focusedPath_.end(), o);
      if (at == focusedPath_.end()) continue;
      rank.groupUp = static_cast<std::size_t>(at - focusedPath_.begin());
      rank.levelsDown = levels;
      break;
    }
    const Vec2 d{c.rect.centre.x - focusedCentre_.x, c.rect.centre.y - focusedCentre_.y};
    rank.distance = d.x * d.x + d.y * d.y;
    if (!best || rank < bestRank) {
      best = c.object;
      bestRank = rank;
    }
  }
  return best;
}

void MenuFocus::followChanges(const std::vector<Control>& controls) {
  const auto wasShown = [&](const GameObject* o) { return std::binary_search(previous_.begin(), previous_.end(), o); };
  std::vector<GameObject*> appeared;
  for (const Control& c : controls)
    if (!wasShown(c.object)) appeared.push_back(c.object);
  const bool gone = !holds(controls, focused_);
  const bool pressed = pressed_;
  pressed_ = false;
  if (!focused_ || !(gone || (pressed && !appeared.empty()))) return;

  GameObject* to = nullptr;
  // A panel or card that closed: the control that opened it is back on screen.
  for (auto it = openers_.rbegin(); it != openers_.rend(); ++it) {
    const auto back = std::find(appeared.begin(), appeared.end(), *it);
    if (back == appeared.end()) continue;
    to = *back;
    openers_.erase(std::prev(it.base()), openers_.end());
    break;
  }
  if (!to && !appeared.empty()) {
    // A panel or card that opened: its first control.
    to = appeared.front();
    if (openers_.size() == kMaxOpeners) openers_.erase(openers_.begin());
    openers_.push_back(focused_);
  }
  if (!to && gone) to = nearestInGroup(controls);
  if (to == focused_) return;
  focused_ = to;
  shown_ = false;
}

void MenuFocus::frameTick() {
  const auto* canvas = gameObject().getComponent<Canvas>();
  if (!canvas) return;
  const Input& input = engine().input();
  std::vector<Control> controls = topLayer(*canvas, ring);
  std::stable_sort(controls.begin(), controls.end(), readsBefore);
  followChanges(controls);
  previous_.clear();
  for (const Control& c : controls) previous_.push_back(c.object);
  std::sort(previous_.begin(), previous_.end());

  auto current = std::find_if(controls.begin(), controls.end(), [&](const Control& c) { return c.object == focused_; });
  if (!input.pressPositions().empty()) shown_ = false;  // the mouse or a finger took over

  const bool back = input.getKeyDown("Tab") && (input.getKey("Left Shift") || input.getKey("Right Shift"));
  const bool next = input.getKeyDown("Tab") && !back;
  Vec2 dir{};
  if (anyKeyDown(input, {"Up", "GamepadUp"})) dir = {0.0f, 1.0f};
  if (anyKeyDown(input, {"Down", "GamepadDown"})) dir = {0.0f, -1.0f};
  if (anyKeyDown(input, {"Left", "GamepadLeft"})) dir = {-1.0f, 0.0f};
  if (anyKeyDown(input, {"Right", "GamepadRight"})) dir = {1.0f, 0.0f};
  const bool moves = next || back || dir.x != 0.0f || dir.y != 0.0f;

  if (moves && !controls.empty()) {
    if (current == controls.end() || !shown_) {
      // The first key shows the focus where it is, or on the first control.
      if (current == controls.end()) focused_ = controls.front().object;
    } else if (next || back) {
      const auto at = static_cast<std::ptrdiff_t>(current - controls.begin());
      const auto count = static_cast<std::ptrdiff_t>(controls.size());
      focused_ = controls[static_cast<std::size_t>((at + (next ? 1 : count - 1)) % count)].object;
    } else if (const Control* to = nearestToward(controls, *current, dir)) {
      focused_ = to->object;
    }
    shown_ = true;
  } else if (shown_ && current != controls.end() && anyKeyDown(input, {"Return", "Keypad Enter", "GamepadA"})) {
    pressed_ = true;
    current->button->press();
  }

  const auto held = std::find_if(controls.begin(), controls.end(), [&](const Control& c) { return c.object == focused_; });
  if (held != controls.end()) remember(*held);
  if (!ring) return;
  const bool visible = shown_ && held != controls.end();
  ring->setActive(visible);
  if (!visible) return;
  placeRing(*held);
}

void MenuFocus::placeRing(const Control& control) {
  constexpr float kMargin = 10.0f;
  constexpr float kThickness = 10.0f;
  const Vec2 half{control.rect.size.x * 0.5f + kMargin, control.rect.size.y * 0.5f + kMargin};
  ring->setLocalPosition(control.rect.centre);
  const struct {
    Vec2 position;
    Vec2 size;
  } edges[] = {
      {{0.0f, half.y}, {2.0f * half.x + kThickness, kThickness}},
      {{0.0f, -half.y}, {2.0f * half.x + kThickness, kThickness}},
      {{-half.x, 0.0f}, {kThickness, 2.0f * half.y + kThickness}},
      {{half.x, 0.0f}, {kThickness, 2.0f * half.y + kThickness}},
  };
  // The ring's first four children are its rim, the next four its band, both in the order of `edges`.
  constexpr float kRim = 6.0f;
  std::size_t i = 0;
  for (const auto& child : ring->children()) {
    if (i >= 2 * std::size(edges)) break;
    const auto& edge = edges[i % std::size(edges)];
    const float grow = i < std::size(edges) ? 2.0f * kRim : 0.0f;
    child->setLocalPosition(edge.position);
    if (auto* image = child->getComponent<UiImage>()) image->size = edge.size + Vec2{grow, grow};
    ++i;
  }
}

}  // namespace quibo
