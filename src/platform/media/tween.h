#pragma once

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace quibo {

class GameObject;

enum class Ease { Linear, OutQuad, InOutQuad };

/// Changes one property of its object over `duration` seconds of scaled time, after `delay`: the local
/// position (Move), the local rotation in degrees (Rotate), the local scale (Scale), or the alpha of the
/// object's SpriteRenderer, UiImage or UiText (Fade). The start value is taken when the tween begins
/// (after the delay), so a tween placed on a fresh clone starts from wherever the clone was put. With
/// pingPong it runs back and forth until stopped; otherwise it ends at its target and calls onComplete.
/// Debris, splashes and endings are built from these.
class Tween : public Component {
 public:
  enum class Property { Move, Rotate, Scale, Fade };

  /// Adds a tween to `object`. The "By" forms go from the start value by an offset.
  static Tween& moveTo(GameObject& object, Vec2 localTarget, float duration, float delay = 0.0f);
  static Tween& moveBy(GameObject& object, Vec2 offset, float duration, float delay = 0.0f);
  static Tween& rotateBy(GameObject& object, float degrees, float duration, float delay = 0.0f);
  static Tween& scaleTo(GameObject& object, Vec2 localScale, float duration, float delay = 0.0f);
  static Tween& fadeTo(GameObject& object, float alpha, float duration, float delay = 0.0f);

  Property property = Property::Move;
  Vec2 target{};  // Move, Scale; Rotate and Fade use target.x
  bool relative = false;
  float duration = 1.0f;
  float delay = 0.0f;
  Ease ease = Ease::Linear;
  bool pingPong = false;
  std::function<void()> onComplete;

  bool isFinished() const { return finished_; }
  /// Starts over from the object's present value.
  void restart();
  void frameTick() override;

 private:
  Vec2 read() const;
  void write(Vec2 value);
  float elapsed_ = 0.0f;
  bool begun_ = false;
  bool finished_ = false;
  Vec2 from_{};
  Vec2 to_{};
};

}  // namespace quibo
