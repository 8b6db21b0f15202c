/*
 * Animates one property of an object by interpolating from a start value to an end value over
 * time. The factories attach a Tween through add(); frameTick() then accumulates time, captures
 * the start with read() once the delay has passed, eases the progress and applies the result with
 * write(). Values travel as Vec2 throughout, with single numbers carried in x.
 */
#include "platform/media/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/media/sprite_renderer.h"
#include "platform/media/ui_image.h"
#include "platform/media/ui_text.h"

namespace quibo {

namespace {
float eased(Ease ease, float t) {
  switch (ease) {
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    // The two halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::Linear: break;
  }
  return t;
}

Tween& add(GameObject& object, Tween::Property property, Vec2 target, bool relative, float duration, float delay) {
  Tween& tween = object.addComponent<Tween>();
  tween.property = property;
  tween.target = target;
  tween.relative = relative;
  tween.duration = duration;
  tween.delay = delay;
  return tween;
}
}  // namespace

Tween& Tween::moveTo(GameObject& o, Vec2 to, float d, float delay) { return add(o, Property::Move, to, false, d, delay); }
Tween& Tween::moveBy(GameObject& o, Vec2 by, float d, float delay) { return add(o, Property::Move, by, true, d, delay); }
Tween& Tween::rotateBy(GameObject& o, float deg, float d, float delay) { return add(o, Property::Rotate, {deg, 0.0f}, true, d, delay); }
Tween& Tween::scaleTo(GameObject& o, Vec2 to, float d, float delay) { return add(o, Property::Scale, to, false, d, delay); }
Tween& Tween::fadeTo(GameObject& o, float alpha, float d, float delay) { return add(o, Property::Fade, {alpha, 0.0f}, false, d, delay); }

void Tween::restart() {
  elapsed_ = 0.0f;
  begun_ = false;
  finished_ = false;
}

Vec2 Tween::read() const {
  const GameObject& o = gameObject();
  switch (property) {
    case Property::Move: return o.localPosition();
    case Property::Rotate: return {o.localRotation(), 0.0f};
    case Property::Scale: return o.localScale();
    case Property::Fade:
      // The first component found supplies the start alpha, though write() sets the alpha of each
      // one present.
      if (auto* r = o.getComponent<SpriteRenderer>()) return {r->color.a, 0.0f};
      if (auto* i = o.getComponent<UiImage>()) return {i->color.a, 0.0f};
      if (auto* t = o.getComponent<UiText>()) return {t->color.a, 0.0f};
      return {};
  }
  return {};
}

void Tween::write(Vec2 v) {
  GameObject& o = gameObject();
  switch (property) {
    case Property::Move: o.setLocalPosition(v); break;
    case Property::Rotate: o.setLocalRotation(v.x); break;
    case Property::Scale: o.setLocalScale(v); break;
    case Property::Fade:
      if (auto* r = o.getComponent<SpriteRenderer>()) r->color.a = v.x;
      if (auto* i = o.getComponent<UiImage>()) i->color.a = v.x;
      if (auto* t = o.getComponent<UiText>()) t->color.a = v.x;
      break;
  }
}

void Tween::frameTick() {
  if (finished_) return;
  elapsed_ += engine().time().deltaTime();
  if (elapsed_ < delay) return;
  if (!begun_) {
    begun_ = true;
    // Read once per run, so later ticks interpolate from a fixed start rather than from their own
    // output.
    from_ = read();
    to_ = relative ? from_ + target : target;
  }
  const float run = elapsed_ - delay;
  // A duration of zero or less lands on the target at once instead of dividing by zero.
  float t = duration > 0.0f ? run / duration : 1.0f;
  if (pingPong) {
    const float cycle = std::fmod(t, 2.0f);
    // Folds the second half of the cycle back: a t of 1.25 becomes 0.75.
    t = cycle <= 1.0f ? cycle : 2.0f - cycle;
  } else {
    t = std::min(t, 1.0f);
  }
  const float k = eased(ease, t);
  write(from_ + (to_ - from_) * k);
  if (!pingPong && run >= duration) {
    // Set before the handler runs, so a restart() made inside it holds.
    finished_ = true;
    if (onComplete) {
      // The copy stays alive if the handler replaces onComplete, and no member is touched
      // afterwards.
      const auto done = onComplete;
      done();
    }
  }
}

}  // namespace quibo
