// A whole menu journey in the real main scene (service hub, gameplay and menu), headless and drawn:
// first menu → free life → a level → customising the hero → play → the run ends → the menu after
// the run → an advertisement for lives → replay. What each step stored is read back from the file.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "scenes/main_scene.h"

namespace quibo {
namespace {

using testing::MenuSession;

constexpr std::size_t kVideo = 0;

/// Everything of the main scene but the menus, which the session adds.
SceneBuilder mainSceneContent() { return mainSceneBuilder({.serviceHub = true, .run = true, .menus = false}); }

TEST(MenuJourney, FromTheFirstMenuThroughARunAndAnAdvertisementToTheReplay) {
  // A small surface keeps the software renderer cheap; the run needs the media layer's contacts.
  MenuSession s({.extraScene = mainSceneContent(), .drawn = true, .width = 108, .height = 192});
  EXPECT_TRUE(s.shown("OptionPanel"));
  s.services.advertising->fire(kVideo, AdEvent::Loaded);  // the hub keeps it through the run

  s.click("ADSButton");  // the free life
  s.click("LEVEL");
  s.click("Slot2");  // window 1: HARD
  EXPECT_EQ(Playing::runningLevelPLAY(), 3);
  EXPECT_EQ(s.stored("QuiboLevel"), 1);

  s.click("SkinButton");
  s.click("NextPart");    // brick 0
  s.click("NextColor");   // its tint 1
  s.click("NextPart");    // brick 1
  s.click("NextSprite");  // with the library of the bundled catalogue, or nothing when it is empty
  s.click("SkinButton");
  EXPECT_EQ(s.stored("spriteBrickColorIndex0"), 1);

  s.click("PLAY");
  EXPECT_EQ(Playing::intHealth(), 1 + 3);  // the free life and HARD's three
  s.seconds(2.5f);
  EXPECT_FALSE(Playing::boolStart());
  EXPECT_EQ(Playing::intGamePlays(), 1);
  EXPECT_EQ(s.stored("QuiboRunningLevel"), 3);  // flushed as the menu's scene ended

  // Nobody taps: the rows carry holes under the hero until it drops into the water.
  for (int second = 0; second < 120 && !Playing::boolStart(); ++second) s.seconds(1.0f);
  ASSERT_TRUE(Playing::boolStart()) << "the run did not end";
  s.frame(2);
  EXPECT_TRUE(s.shown("VOTE"));
  EXPECT_TRUE(s.shown("MyScore"));
  EXPECT_EQ(s.ui().txtScore->text, "MY SCORE: " + std::to_string(Playing::myScore()));
  ASSERT_TRUE(s.shown("ADSButton"));
  s.click("ADSButton");
  EXPECT_EQ(s.services.advertising->ad(kVideo).showCalls, 1);
  s.services.advertising->fire(kVideo, AdEvent::VideoCompleted);
  s.frame();
  s.click("Slot0");  // window 1: NORMAL
  s.click("REPLAY");
  EXPECT_EQ(Playing::intHealth(), 2 + 1);  // the video's two lives and NORMAL's one
  s.seconds(2.5f);
  EXPECT_FALSE(Playing::boolStart());
  EXPECT_EQ(Playing::intGamePlays(), 1);  // the advertisement set it back to 0
}

}  // namespace
}  // namespace quibo
