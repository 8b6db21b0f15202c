#pragma once

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace quibo {

class GameObject;

/// A rectangle in canvas units: centre, size (both y up, origin at the canvas's centre), and the scale
/// accumulated from the canvas down to the object.
struct UiRect2 {
  Vec2 centre;
  Vec2 size;
  Vec2 scale{1.0f, 1.0f};
  bool contains(Vec2 point) const;
};

/// A screen-space canvas: the UI elements in its subtree are drawn over the world, in depth-first
/// order (later objects on top), canvases by ascending sortingOrder. Canvas units are pixels of the
/// reference resolution; the canvas is scaled to the screen by
/// scale = (screenWidth / refWidth)^(1 − match) × (screenHeight / refHeight)^match,
/// so match 1 keeps the reference height on screen, 0 the reference width.
class Canvas : public Component {
 public:
  Vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 1.0f;
  int sortingOrder = 0;

  /// Screen pixels per canvas unit.
  float scaleFactor() const;
  /// The screen's extent in canvas units.
  Vec2 size() const;
  /// A point in canvas units as a screen position in pixels with the origin at the top left (as
  /// Input reports), and back.
  Vec2 canvasToInput(Vec2 canvasPoint) const;
  Vec2 inputToCanvas(Vec2 inputPosition) const;

  /// The rectangle of `object` (a descendant of this canvas's object, or the object itself): see
  /// UiElement for how it is laid out.
  UiRect2 rectOf(const GameObject& object) const;
  /// Visits the active objects of the canvas's subtree in drawing order with their rectangles.
  void forEachInDrawOrder(const std::function<void(GameObject&, const UiRect2&)>& visit) const;
};

/// Base of what a canvas lays out and draws. An object's rectangle is given by its first UiElement:
/// its centre is the parent's centre, moved by (anchor − 0.5) × the parent's size and by the object's
/// local position (times the parent's scale); its size is `size` times the scale accumulated from the
/// canvas (local scales multiplied). An object without a UiElement passes its parent's rectangle on,
/// moved by its local position. The canvas's own rectangle is the whole screen. Rotation is ignored.
class UiElement : public Component {
 public:
  /// Where in the parent's rectangle the centre sits: (0, 0) bottom left, (1, 1) top right.
  Vec2 anchor{0.5f, 0.5f};
  /// Width and height in canvas units.
  Vec2 size{100.0f, 100.0f};
  /// Whether a press over it stops at it (see UiButton).
  bool raycastTarget = true;

  /// The canvas on this object or the nearest ancestor; nullptr outside any canvas.
  Canvas* canvas() const;
};

/// An invisible rectangle: lays out its children and gives a button its area.
class UiPanel : public UiElement {
 public:
  UiPanel() { raycastTarget = false; }
};

}  // namespace quibo
