#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "media_fixture.h"
#include "platform/engine/engine.h"
#include "platform/media/sprite_animator.h"
#include "platform/media/sprite_renderer.h"
#include "platform/media/tween.h"

namespace quibo {
namespace {

using testing::runFrames;

std::vector<Sprite> numberedFrames(int count) {
  std::vector<Sprite> frames;
  for (int i = 0; i < count; ++i) frames.emplace_back(testing::solidImage(1 + i, 1, 0, 0, 0));
  return frames;
}

int shownFrame(const SpriteRenderer& r) { return r.sprite.rect().width - 1; }

TEST(SpriteAnimator, SpeedCanChangeMidwayAndReactivationStartsOver) {
  Engine engine;
  GameObject& o = engine.createObject("Anim");
  SpriteRenderer& renderer = o.addComponent<SpriteRenderer>();
  SpriteAnimator& animator = o.addComponent<SpriteAnimator>(numberedFrames(4), 10.0f);
  EXPECT_EQ(shownFrame(renderer), 0);
  runFrames(engine, 12, 0.01f);  // 0.12 s at 10 fps: one frame on
  EXPECT_EQ(shownFrame(renderer), 1);
  animator.speed = 2.0f;
  runFrames(engine, 5, 0.01f);  // 0.05 s at 20 fps: one more
  EXPECT_EQ(shownFrame(renderer), 2);
  runFrames(engine, 10, 0.01f);  // two more: wraps to 0
  EXPECT_EQ(shownFrame(renderer), 0);
  runFrames(engine, 5, 0.01f);
  o.setActive(false);
  o.setActive(true);
  EXPECT_EQ(animator.currentFrame(), 0);
  EXPECT_EQ(shownFrame(renderer), 0);

  animator.loop = false;
  engine.time().setTimeScale(0.5f);  // scaled time drives it
  runFrames(engine, 100, 0.1f);
  EXPECT_EQ(shownFrame(renderer), 3);
  EXPECT_TRUE(animator.isFinished());
}

TEST(Tween, MoveFadeAndPingPongOverScaledTime) {
  Engine engine;
  GameObject& o = engine.createObject("Debris");
  o.setLocalPosition({1.0f, 1.0f});
  SpriteRenderer& r = o.addComponent<SpriteRenderer>();
  int completed = 0;
  Tween& move = Tween::moveBy(o, {2.0f, -1.0f}, 1.0f, 0.5f);
  move.onComplete = [&] { ++completed; };
  Tween::fadeTo(o, 0.0f, 1.0f);
  runFrames(engine, 5, 0.1f);  // the move waits out its delay; the fade is halfway
  EXPECT_FLOAT_EQ(o.localPosition().x, 1.0f);
  EXPECT_NEAR(r.color.a, 0.5f, 1e-4f);
  runFrames(engine, 11, 0.1f);  // past the end, which the ticks' sum may fall a hair short of
  EXPECT_NEAR(o.localPosition().x, 3.0f, 1e-4f);
  EXPECT_NEAR(o.localPosition().y, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(r.color.a, 0.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(move.isFinished());

  GameObject& pulse = engine.createObject("Pulse");
  Tween& grow = Tween::scaleTo(pulse, {2.0f, 2.0f}, 1.0f);
  grow.pingPong = true;
  runFrames(engine, 15, 0.1f);  // 1.5 s: on the way back, halfway
  EXPECT_NEAR(pulse.localScale().x, 1.5f, 1e-3f);
  EXPECT_FALSE(grow.isFinished());
}

}  // namespace
}  // namespace quibo
