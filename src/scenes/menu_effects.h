#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/media/sprite.h"

namespace quibo {

class Engine;
class GameObject;
class UiImage;

/// A picture of the menus' art: assets/sprites/ui/`file`.
Sprite menuSprite(const char* file);
/// A new object `name` under `parent` at `position` showing `sprite` at `size`, tinted; it lets
/// presses through to what lies under it.
UiImage& menuPicture(Engine& engine, const char* name, GameObject& parent, Vec2 position, Vec2 size, Sprite sprite,
                     Color tint = {});

/// Keeps the whole reference rectangle of its object's Canvas on screen whatever the window's shape:
/// a screen narrower than the reference keeps the reference width, a wider one the reference height.
class MenuCanvasFit : public Component {
 public:
  void enabled() override { fit(); }
  void frameTick() override { fit(); }

 private:
  void fit();
};

/// Makes its object's panel as large as its canvas, so that children anchored to the panel's edges
/// sit at the screen's edges while the rest stays in the middle at its design size. With `safeArea`
/// the panel is the canvas less the screen's safe-area insets (Screen::safeAreaPixels), so that its
/// anchored children keep clear of a notch or the system's bars.
class MenuFillCanvas : public Component {
 public:
  MenuFillCanvas() = default;
  explicit MenuFillCanvas(bool toSafeArea) : safeArea(toSafeArea) {}

  bool safeArea = false;

  void enabled() override { fit(); }
  void frameTick() override { fit(); }

 private:
  void fit();
};

/// A short swell of its object's scale each time the object becomes active, so that a control that
/// the menu re-activates draws the eye.
class MenuPulse : public Component {
 public:
  float duration = 0.6f;   // seconds of scaled time
  float amplitude = 0.12f;  // extra scale at the peak

  void enabled() override;
  void frameTick() override;
  void disabled() override;

 private:
  float elapsed_ = 0.0f;
  bool running_ = false;
};

/// Each time its object becomes active, rises `rise` canvas units from where it stands and fades out
/// over `duration` seconds of unscaled time: the "+1" of lives just earned.
class MenuPop : public Component {
 public:
  float duration = 1.2f;
  float rise = 110.0f;

  void created() override;
  void enabled() override;
  void frameTick() override;

 private:
  Vec2 start_;
  float elapsed_ = 0.0f;
};

/// Each time its object becomes active, keeps it on screen for `duration` seconds of unscaled time,
/// then deactivates it: a short notice.
class MenuNotice : public Component {
 public:
  float duration = 3.0f;

  void enabled() override { elapsed_ = 0.0f; }
  void frameTick() override;

 private:
  float elapsed_ = 0.0f;
};

/// Shows `mirrored` in its object's UiImage while the object's x scale is negative, `normal`
/// otherwise: the canvas draws pictures unmirrored whatever their scale, and the menu turns its level
/// arrow round by mirroring it.
class MenuMirroredPicture : public Component {
 public:
  MenuMirroredPicture() = default;
  MenuMirroredPicture(Sprite normalPicture, Sprite mirroredPicture)
      : normal(std::move(normalPicture)), mirrored(std::move(mirroredPicture)) {}

  Sprite normal;
  Sprite mirrored;

  void frameTick() override;
};

/// Shows `on` in its object's UiImage while `isOn` answers true and the crossed `off` otherwise, so that
/// a switch that is off reads as off, not only as faded.
class MenuSwitchPicture : public Component {
 public:
  MenuSwitchPicture(Sprite onPicture, Sprite offPicture, bool (*state)())
      : on(std::move(onPicture)), off(std::move(offPicture)), isOn(state) {}

  Sprite on;
  Sprite off;
  bool (*isOn)() = nullptr;

  void frameTick() override;
};

/// Shows its object's UiImage (a plate behind a label) only while `label` is shown with a text: the
/// run's score plate stays away until the first point, the last run's plate until the menu after a run
/// shows the score.
class MenuPlateFollowsText : public Component {
 public:
  explicit MenuPlateFollowsText(GameObject* labelObject = nullptr) : label(labelObject) {}
  GameObject* label = nullptr;  // nullptr: the label on the plate's own object

  void frameTick() override;
};

}  // namespace quibo
