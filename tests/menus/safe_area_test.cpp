// The safe area: with the insets a phone's notch, rounded corners or system bars give, the top bar's
// controls, the run's score and the hearts keep to the safe area's corners and edges, while the
// menu's panels stay in the middle; without insets (the desktop) everything stands as designed.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "platform/media/camera.h"
#include "platform/media/canvas.h"
#include "platform/media/screen.h"
#include "scenes/main_scene.h"

namespace quibo {
namespace {

using testing::MenuSession;

/// Where the object's rectangle stands now, in pixels of the screen (origin top left, y down).
Vec2 onScreen(MenuSession& s, const char* name) {
  const Canvas& canvas = *s.object("MenuCanvas").getComponent<Canvas>();
  const UiRect2 rect = canvas.rectOf(s.object(name));
  return canvas.canvasToInput(rect.centre);
}

class SafeArea : public ::testing::Test {
 protected:
  void TearDown() override { Screen::setSafeArea({}); }  // the next test's screen has none
};

TEST_F(SafeArea, TheTopBarAndTheRunsScoreKeepToTheSafeAreaAndThePanelsToTheMiddle) {
  MenuSession s({.drawn = true, .width = 540, .height = 1170});
  s.object("HUD").setActive(true);  // the run's, shown with the menu here to see both at once
  s.frame(2);
  const Vec2 sound = onScreen(s, "SoundSwitch"), network = onScreen(s, "NetworkSettings");
  const Vec2 panel = onScreen(s, "OptionPanel"), score = onScreen(s, "CurrentScorePlate");
  Screen::setSafeArea({.left = 30.0f, .top = 47.0f, .right = 12.0f, .bottom = 34.0f});
  s.frame(2);
  const Vec2 soundNow = onScreen(s, "SoundSwitch"), networkNow = onScreen(s, "NetworkSettings");
  EXPECT_NEAR(soundNow.x - sound.x, 30.0f, 0.5f);
  EXPECT_NEAR(soundNow.y - sound.y, 47.0f, 0.5f);
  EXPECT_NEAR(networkNow.x - network.x, -12.0f, 0.5f);
  EXPECT_NEAR(networkNow.y - network.y, 47.0f, 0.5f);
  EXPECT_NEAR(onScreen(s, "CurrentScorePlate").y - score.y, 47.0f, 0.5f);
  EXPECT_NEAR(onScreen(s, "OptionPanel").x, panel.x, 0.01f);
  EXPECT_NEAR(onScreen(s, "OptionPanel").y, panel.y, 0.01f);

  // Insets no screen could have stay within a quarter of each side; nonsense counts as none.
  Screen::setSafeArea({.left = -5.0f, .top = 5000.0f, .right = 0.0f, .bottom = 0.0f});
  s.frame(2);
  EXPECT_NEAR(onScreen(s, "SoundSwitch").x, sound.x, 0.5f);
  EXPECT_NEAR(onScreen(s, "SoundSwitch").y, sound.y + 1170.0f * 0.25f, 0.5f);
}

TEST_F(SafeArea, TheHeartsKeepToTheSafeAreasTopLeftCorner) {
  MenuSession s({.extraScene = mainSceneBuilder({.serviceHub = true, .run = true, .menus = false}), .drawn = true});
  GameObject& heart = s.object("BOOM0");
  heart.setActive(true);
  s.frame();
  const Vec2 before = heart.localPosition();
  Screen::setSafeArea({.left = 40.0f, .top = 60.0f, .right = 0.0f, .bottom = 0.0f});
  s.frame();
  const Vec2 view = s.object("Main Camera").getComponent<Camera>()->viewSize();
  EXPECT_NEAR(heart.localPosition().x - before.x, 40.0f * view.x / static_cast<float>(Screen::width()), 1e-4f);
  EXPECT_NEAR(heart.localPosition().y - before.y, -60.0f * view.y / static_cast<float>(Screen::height()), 1e-4f);
}

}  // namespace
}  // namespace quibo
