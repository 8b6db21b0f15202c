/*
 * Lays out a canvas's object tree and converts between canvas units and screen pixels. childRect()
 * derives one object's rectangle from its parent's; rectOf() applies it up the parent chain and
 * forEachInDrawOrder() down the tree, so both place an object alike. The screen size is read at
 * each call and nothing is cached.
 */
#include "platform/media/canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/media/screen.h"

namespace quibo {

namespace {
UiElement* firstElement(const GameObject& object) { return object.getComponent<UiElement>(); }

UiRect2 childRect(const GameObject& child, const UiRect2& parent) {
  UiRect2 rect;
  const Vec2 local = child.localPosition() * parent.scale;
  rect.scale = parent.scale * child.localScale();
  if (const UiElement* element = firstElement(child)) {
    // In a 1080 × 1920 parent of scale 1, anchor (1, 1) moves the centre by (540, 960); a local
    // position of (-50, -50) then gives (490, 910).
    rect.centre = parent.centre + (element->anchor - Vec2{0.5f, 0.5f}) * parent.size + local;
    // A mirrored object has a negative scale; its size must stay positive for contains() to work.
    rect.size = {std::fabs(element->size.x * rect.scale.x), std::fabs(element->size.y * rect.scale.y)};
  } else {
    rect.centre = parent.centre + local;
    rect.size = parent.size;
  }
  return rect;
}

void visitTree(GameObject& object, const UiRect2& rect, const std::function<void(GameObject&, const UiRect2&)>& visit) {
  // Parents come before their children, so children are drawn on top.
  visit(object, rect);
  for (const auto& child : object.children()) {
    // A canvas inside a canvas is laid out and drawn on its own.
    if (!child->activeSelf() || !child->isAwake() || child->getComponent<Canvas>()) continue;
    visitTree(*child, childRect(*child, rect), visit);
  }
}
}  // namespace

bool UiRect2::contains(Vec2 point) const {
  return std::fabs(point.x - centre.x) <= size.x * 0.5f && std::fabs(point.y - centre.y) <= size.y * 0.5f;
}

float Canvas::scaleFactor() const {
  // The floor of 1 avoids dividing by zero.
  const float w = static_cast<float>(Screen::width()) / std::max(referenceResolution.x, 1.0f);
  const float h = static_cast<float>(Screen::height()) / std::max(referenceResolution.y, 1.0f);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // A 1080 × 960 screen with a 1080 × 1920 reference has w = 1 and h = 0.5: match 1 gives 0.5,
  // match 0.5 about 0.71.
  return std::pow(w, 1.0f - match) * std::pow(h, match);
}

Vec2 Canvas::size() const {
  const float s = scaleFactor();
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

Vec2 Canvas::canvasToInput(Vec2 p) const {
  const float s = scaleFactor();
  // Input's y runs down and the canvas's up, hence the minus.
  return {static_cast<float>(Screen::width()) * 0.5f + p.x * s, static_cast<float>(Screen::height()) * 0.5f - p.y * s};
}

Vec2 Canvas::inputToCanvas(Vec2 p) const {
  const float s = scaleFactor();
  return {(p.x - static_cast<float>(Screen::width()) * 0.5f) / s, (static_cast<float>(Screen::height()) * 0.5f - p.y) / s};
}

UiRect2 Canvas::rectOf(const GameObject& object) const {
  const GameObject& own = gameObject();
  if (&object == &own || !object.parent()) return UiRect2{{0.0f, 0.0f}, size(), {1.0f, 1.0f}};
  return childRect(object, rectOf(*object.parent()));
}

void Canvas::forEachInDrawOrder(const std::function<void(GameObject&, const UiRect2&)>& visit) const {
  visitTree(gameObject(), UiRect2{{0.0f, 0.0f}, size(), {1.0f, 1.0f}}, visit);
}

Canvas* UiElement::canvas() const {
  for (GameObject* o = &gameObject(); o; o = o->parent())
    if (auto* c = o->getComponent<Canvas>()) return c;
  return nullptr;
}

}  // namespace quibo
