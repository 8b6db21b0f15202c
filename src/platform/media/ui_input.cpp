/*
 * Routes presses and scripted clicks to buttons. A press is tested against the canvases from front
 * to back, then climbs from the topmost element it hits through the ancestors to a button; a
 * scripted click looks its button up by object name instead.
 */
#include "platform/media/ui_input.h"

#include <vector>

#include "platform/engine/engine.h"
#include "platform/media/canvas.h"
#include "platform/media/ui_button.h"
#include "platform/media/ui_painter.h"

namespace quibo {

namespace {
UiButton* effectiveButton(const GameObject& object) {
  for (const auto& c : object.components())
    if (auto* button = dynamic_cast<UiButton*>(c.get()); button && button->enabledSelf() && button->interactable) return button;
  return nullptr;
}

// Only an object with a rectangle of its own can be under a press.
bool stopsPresses(const GameObject& object) {
  const auto* element = object.getComponent<UiElement>();
  return element && element->enabledSelf() && (element->raycastTarget || effectiveButton(object));
}
}  // namespace

UiButton* UiInputSystem::buttonAt(const Engine& engine, Vec2 inputPosition) {
  const std::vector<Canvas*> canvases = canvasesInDrawOrder(engine);
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    const Canvas& canvas = **it;
    const Vec2 point = canvas.inputToCanvas(inputPosition);
    GameObject* topmost = nullptr;
    canvas.forEachInDrawOrder([&](GameObject& object, const UiRect2& rect) {
      // Elements come in drawing order, so the last hit is the topmost. The canvas's own object is
      // no hit, yet the climb below can still reach its button.
      if (&object != &canvas.gameObject() && stopsPresses(object) && rect.contains(point)) topmost = &object;
    });
    // A canvas with nothing under the press lets it through to the canvas behind.
    if (!topmost) continue;
    for (GameObject* o = topmost; o; o = o->parent()) {
      if (UiButton* button = effectiveButton(*o)) return button;
      if (o == &canvas.gameObject()) break;
    }
    return nullptr;  // the topmost element under the press is no button: it takes nothing
  }
  return nullptr;
}

void UiInputSystem::pumpEvents(Engine& engine) {
  Input& input = engine.input();
  for (Vec2 press : input.pressPositions()) {
    if (UiButton* button = buttonAt(engine, press)) {
      // Claimed before the handler runs, and also when the button has no onClick.
      input.claimPress();
      button->press();
    }
  }
  for (const std::string& name : input.scriptedClicks()) {
    // Chosen during the walk but pressed after it, so a handler that changes the scene cannot
    // disturb the walk.
    UiButton* target = nullptr;
    engine.forEachObject([&](GameObject& o) {
      if (!target && o.name() == name && o.activeInHierarchy()) {
        if (auto* b = o.getComponent<UiButton>(); b && b->isEffective() && b->interactable) target = b;
      }
    });
    if (target) {
      input.claimPress();
      target->press();
    }
  }
}

}  // namespace quibo
