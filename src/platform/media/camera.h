#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace quibo {

class Engine;

/// An orthographic camera looking down the z axis at its object's position; rotation and scale of its
/// object are ignored. The world is drawn through the main camera (Camera::main) before the UI.
///
/// Screen points are in pixels with the origin at the bottom left and y up (Screen converts input
/// positions, which start at the top left). At the centre of the screen lies the camera's position.
///
/// The view always holds the whole design frame, 2 × orthographicSize high and designAspect times that
/// wide, as large as the screen allows: a screen taller than the frame sees more above and below it, a
/// wider one more at the sides, up to widestAspect; a screen wider still is filled across its width
/// and loses a little of the frame's top and bottom. One world unit spans the same number of pixels in
/// both directions.
class Camera : public Component {
 public:
  /// Half the height of the design frame, in world units.
  float orthographicSize = 4.8f;
  /// The design frame's width over its height.
  float designAspect = 9.0f / 16.0f;
  /// The widest view (width over height) that still shows the frame's whole height.
  float widestAspect = 3.0f;
  /// The colour the frame is cleared to before the world is drawn.
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

  /// The first effective camera whose object is tagged "MainCamera", else the first effective camera,
  /// depth first; nullptr when there is none.
  static Camera* main(const Engine& engine);

  /// The screen's size in pixels (Screen).
  int pixelWidth() const;
  int pixelHeight() const;
  /// Pixels per world unit on the screen.
  float pixelsPerWorldUnit() const;
  /// The size of what the screen shows, in world units, centred on the camera's position.
  Vec2 viewSize() const;

  Vec2 worldToScreenPoint(Vec2 world) const;
  Vec2 screenToWorldPoint(Vec2 screen) const;
};

}  // namespace quibo
