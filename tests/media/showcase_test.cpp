/*
 * Loads the showcase scene at 540 x 960 without a display, presses its button once by script, then
 * checks glyphs, sounds, counter text and animation before loading the scene again.
 */
#include <gtest/gtest.h>

#include "media_fixture.h"
#include "platform/media/sprite_animator.h"
#include "platform/media/sprite_renderer.h"
#include "platform/media/ui_text.h"
#include "scenes/showcase_scene.h"

namespace quibo {
namespace {

// The click is fed once, yet 30 frames run, so "pressed 1 time" also shows it isn't repeated. Bomb
// must be past frame 0 after those 31 frames, so retiming its animation can matter here.
TEST(Showcase, RunsHeadlessWithEveryLabelShapedAndTheButtonPlaying) {
  testing::HeadlessMedia m(540, 960);
  registerShowcaseScene(m.engine);
  ASSERT_TRUE(m.engine.loadSceneNow("Showcase"));
  m.frame();
  m.feed.next = [](Input& input) { input.scriptedClick("ShowcaseButton"); };
  for (int i = 0; i < 30; ++i) m.frame();
  const Stats& stats = m.engine.stats();
  EXPECT_TRUE(stats.missingGlyphs().empty());
  EXPECT_EQ(stats.sounds().at("showcase_chime"), 1);
  EXPECT_EQ(stats.sounds().at("showcase_blip"), 1);
  EXPECT_EQ(m.engine.find("Counter")->getComponent<UiText>()->text, "pressed 1 time");
  const auto* bomb = m.engine.find("Bomb")->getComponent<SpriteAnimator>();
  EXPECT_GT(bomb->currentFrame(), 0);

  // A reload builds the scene again from the pictures made the first time.
  const auto brick = m.engine.find("Floor")->getComponent<SpriteRenderer>()->sprite.image();
  // Asserted because the lookup below dereferences Floor unchecked.
  ASSERT_TRUE(m.engine.loadSceneNow("Showcase"));
  m.frame();
  EXPECT_EQ(m.engine.find("Floor")->getComponent<SpriteRenderer>()->sprite.image(), brick);
  EXPECT_TRUE(stats.missingGlyphs().empty());
}

}  // namespace
}  // namespace quibo
