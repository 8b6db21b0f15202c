#include "scenes/menu_focus.h"

#include <algorithm>
#include <cmath>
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

}  // namespace

void MenuFocus::frameTick() {
  const auto* canvas = gameObject().getComponent<Canvas>();
  if (!canvas) return;
  const Input& input = engine().input();
  std::vector<Control> controls = topLayer(*canvas, ring);
  std::stable_sort(controls.begin(), controls.end(), readsBefore);
  auto current = std::find_if(controls.begin(), controls.end(), [&](const Control& c) { return c.object == focused_; });
  if (current == controls.end()) focused_ = nullptr;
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
    if (!focused_ || !shown_) {
      // The first key shows the focus where it is, or on the first control.
      if (!focused_) focused_ = controls.front().object;
    } else if (next || back) {
      const auto at = static_cast<std::ptrdiff_t>(current - controls.begin());
      const auto count = static_cast<std::ptrdiff_t>(controls.size());
      focused_ = controls[static_cast<std::size_t>((at + (next ? 1 : count - 1)) % count)].object;
    } else if (const Control* to = nearestToward(controls, *current, dir)) {
      focused_ = to->object;
    }
    shown_ = true;
  } else if (shown_ && focused_ && anyKeyDown(input, {"Return", "Keypad Enter", "GamepadA"})) {
    current->button->press();
  }

  if (!ring) return;
  const auto held = std::find_if(controls.begin(), controls.end(), [&](const Control& c) { return c.object == focused_; });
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
  std::size_t i = 0;
  for (const auto& child : ring->children()) {
    if (i >= std::size(edges)) break;
    child->setLocalPosition(edges[i].position);
    if (auto* image = child->getComponent<UiImage>()) image->size = edges[i].size;
    ++i;
  }
}

}  // namespace quibo
