// The desktop services' cards over the game: the house ad, the rating card and the leaderboard.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "platform/services/desktop_services.h"
#include "scenes/hub_content.h"

namespace quibo {
namespace {

using testing::MenuSession;

/// The menu and the hub over the desktop services, quick house ads, nothing launched.
struct DesktopSession {
  DesktopSession()
      : s({.extraScene = buildServiceHub, .services = [](const AppPaths& paths) {
             DesktopServicesSettings settings;
             settings.dataDir = paths.dataDir;
             settings.ads.loadSeconds = 0.1;
             settings.ads.rewardedSeconds = 1.0;
             settings.launchesPrograms = false;
             return makeDesktopServices(settings);
           }}) {}

  void afterARun() {
    s.click("Slot0");
    s.click("PLAY");
    s.seconds(2.5f);
    Playing::boolStart(true);
    Playing::mainState(GAME_STATE::GAME_INIT);
    s.engine.loadScene("Main");
    s.frame(2);
  }
  MenuSession s;
};

TEST(ServiceCards, RewardedAdCardCountsDownAndEarnsTwoLivesOrNothingWhenClosedEarly) {
  for (const bool closedEarly : {false, true}) {
    DesktopSession d;
    d.afterARun();
    ASSERT_TRUE(d.s.shown("ADSButton"));
    d.s.click("Slot0");
    d.s.click("ADSButton");
    d.s.frame();
    ASSERT_TRUE(d.s.shown("AdCard"));
    EXPECT_EQ(d.s.object("AdCountdown").getComponent<UiText>()->text, "1");
    if (closedEarly) d.s.click("AdClose");
    d.s.seconds(1.5f);
    EXPECT_FALSE(d.s.shown("AdCard"));
    d.s.click("REPLAY");
    EXPECT_EQ(Playing::intHealth(), closedEarly ? 0 : 2) << (closedEarly ? "closed early" : "watched");
  }
}

TEST(ServiceCards, CardTakesEveryPressSoNoneIsATap) {
  DesktopSession d;
  d.afterARun();
  d.s.click("Slot0");
  constexpr Vec2 kBareCorner{10.0f, 950.0f};
  EXPECT_TRUE(d.s.pressAt(kBareCorner));  // nothing of the menu there: a tap
  d.s.click("ADSButton");
  d.s.frame();
  ASSERT_TRUE(d.s.shown("AdCard"));
  EXPECT_FALSE(d.s.pressAt(kBareCorner));
}

TEST(ServiceCards, RatingCardTakesStarsAndCompletesTheLaunchWhenClosed) {
  DesktopSession d;
  d.s.frame(3);  // the review information is granted
  ASSERT_TRUE(SoundManager::Instance()->isAndroidUserReview);
  d.s.ui().ReviewGame();
  d.s.frame();
  ASSERT_TRUE(d.s.shown("RatingCard"));
  d.s.click("Star4");
  d.s.frame();
  EXPECT_EQ(d.s.object("Star4").getComponent<UiImage>()->color.a, 1.0f);
  EXPECT_LT(d.s.object("Star5").getComponent<UiImage>()->color.a, 1.0f);
  d.s.click("RatingClose");
  d.s.frame();
  EXPECT_FALSE(d.s.shown("RatingCard"));
  EXPECT_EQ(platform().review().launches(), 1);
}

TEST(ServiceCards, LeaderboardShowsTheBestScoresUntilClosed) {
  DesktopSession d;
  d.s.frame(3);  // signed in
  ASSERT_TRUE(platform().games().isSignedIn());
  platform().games().reportScore(42, "CgkIqLqR2bAeEAIQAQ");
  d.s.frame(2);
  d.s.click("Leaderboard");
  d.s.frame();
  ASSERT_TRUE(d.s.shown("LeaderboardCard"));
  const std::string& first = d.s.object("Row").getComponent<UiText>()->text;
  EXPECT_EQ(first.rfind("1.", 0), 0u) << first;
  EXPECT_NE(first.find("42"), std::string::npos) << first;
  d.s.click("LeaderboardClose");
  d.s.frame();
  EXPECT_FALSE(d.s.shown("LeaderboardCard"));
}

}  // namespace
}  // namespace quibo
