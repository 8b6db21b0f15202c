// The extra-life control: the free life of the first menu, the advertisements for lives after a run,
// the forced interstitial, and the attention cycle.
#include <gtest/gtest.h>

#include <memory>

#include "menu_fixture.h"
#include "scenes/hub_content.h"

namespace quibo {
namespace {

using testing::MenuOptions;
using testing::MenuSession;

constexpr std::size_t kVideo = 0;         // the hub creates the rewarded video's ad object first
constexpr std::size_t kInterstitial = 1;

/// The main scene with the real service hub over the recording services.
struct HubSession {
  explicit HubSession(bool online = true)
      : s(std::make_unique<MenuSession>(MenuOptions{.extraScene = buildServiceHub})),
        services(s->services) {
    s->device->networkReachable = online;
  }
  RecordedAd& ad(std::size_t which) { return services.advertising->ad(which); }
  SoundManager& hub() { return *SoundManager::Instance(); }

  /// Plays a run at EASY and comes back to the menu as the controller does at the end of a run.
  void playOneRun() {
    s->click("Slot0");
    s->click("PLAY");
    s->seconds(2.5f);
    s->endRunToTheMenu();
  }
  /// Starts the next run from the play panel and answers the spare lives it got.
  int livesOfNextRun() {
    if (!s->shown("GameOverPanel")) s->click("Slot0");
    s->click(s->shown("REPLAY") ? "REPLAY" : "PLAY");
    return Playing::intHealth();
  }

  std::unique_ptr<MenuSession> s;
  RecordingServices services;
};

TEST(ExtraLives, FirstMenuGivesOneLifeWithoutAnAdvertisement) {
  HubSession h;
  EXPECT_TRUE(h.s->shown("ADSButton"));
  h.s->click("ADSButton");
  EXPECT_FALSE(h.s->shown("ADSButton"));
  EXPECT_EQ(h.ad(kVideo).showCalls + h.ad(kInterstitial).showCalls, 0);
  EXPECT_EQ(h.livesOfNextRun(), 1);
}

TEST(ExtraLives, GiftPressedAfterPlayIsLostForTheRun) {
  HubSession h;
  h.s->click("Slot0");
  h.s->click("PLAY");
  h.s->ui().QuiboAds();
  EXPECT_EQ(Playing::intHealth(), 0);
  EXPECT_FALSE(h.s->shown("ADSButton"));
}

TEST(ExtraLives, RewardedVideoWatchedToTheEndEarnsTwoLives) {
  HubSession h;
  h.playOneRun();
  EXPECT_FALSE(h.s->shown("ADSButton"));  // nothing was ready
  h.services.advertising->fire(kVideo, AdEvent::Loaded);
  h.playOneRun();
  ASSERT_TRUE(h.s->shown("ADSButton"));
  EXPECT_EQ(h.s->ui().txtAdsButton->text, "++ Health");
  EXPECT_EQ(h.s->ui().txtAdsView->text, "View Ads");
  Playing::intGamePlays(2);
  h.s->click("ADSButton");
  EXPECT_EQ(Playing::intGamePlays(), 0);
  EXPECT_EQ(h.ad(kVideo).showCalls, 1);
  EXPECT_FALSE(h.s->shown("ADSButton"));
  h.services.advertising->fire(kVideo, AdEvent::VideoCompleted);
  h.s->frame();
  EXPECT_FALSE(h.hub().get2Health);
  EXPECT_EQ(h.livesOfNextRun(), 2);
}

TEST(ExtraLives, ChosenInterstitialEarnsOneLife) {
  HubSession h;
  h.services.advertising->fire(kInterstitial, AdEvent::Loaded);
  h.playOneRun();
  ASSERT_TRUE(h.s->shown("ADSButton"));
  h.s->click("ADSButton");
  EXPECT_EQ(h.ad(kInterstitial).showCalls, 1);
  h.services.advertising->fire(kInterstitial, AdEvent::Shown);
  h.s->frame();
  EXPECT_EQ(h.livesOfNextRun(), 1);
}

TEST(ExtraLives, FlagsWaitWhileTheOfferIsOpenAndComeInOnePerTick) {
  HubSession h;
  h.services.advertising->fire(kVideo, AdEvent::Loaded);
  h.playOneRun();
  h.s->click("Slot0");
  h.hub().get2Health = true;
  h.hub().get1Health = true;
  h.s->frame(3);
  EXPECT_TRUE(h.hub().get2Health);  // the offer is open: nothing is collected
  h.s->click("ADSButton");          // the tick of this frame collects the two lives
  EXPECT_FALSE(h.hub().get2Health);
  EXPECT_TRUE(h.hub().get1Health);
  h.s->click("REPLAY");  // the press comes before the tick that would collect one more
  EXPECT_EQ(Playing::intHealth(), 2);
}

TEST(ExtraLives, OfflineAfterARunTheControlIsNotOffered) {
  HubSession h(/*online=*/false);
  h.services.advertising->fire(kVideo, AdEvent::Loaded);
  h.playOneRun();
  EXPECT_FALSE(h.s->shown("ADSButton"));
  EXPECT_TRUE(h.s->shown("OptionPanel"));
  EXPECT_TRUE(h.s->shown("VOTE"));
  EXPECT_TRUE(h.s->shown("MyScore"));
  // In the play panel, which opens once a level is chosen.
  EXPECT_TRUE(h.s->object("REPLAY").activeSelf());
  EXPECT_FALSE(h.s->object("PLAY").activeSelf());
}

TEST(ExtraLives, ThirdRunForcesALoadedInterstitial) {
  HubSession h;
  h.services.advertising->fire(kInterstitial, AdEvent::Loaded);
  Playing::intGamePlays(2);
  h.s->click("Slot0");
  h.s->click("PLAY");
  h.s->seconds(2.5f);  // the third run's scene is up
  EXPECT_EQ(h.ad(kInterstitial).showCalls, 1);
  h.services.advertising->fire(kInterstitial, AdEvent::Shown);
  h.s->frame();
  EXPECT_FALSE(h.hub().get1Health);  // forced: it earns nothing
  EXPECT_EQ(Playing::intGamePlays(), 0);
}

TEST(ExtraLives, AttentionCycleReactivatesTheControlUntilItIsPressed) {
  MenuSession s;
  GameObject& ads = s.object("ADSButton");
  ads.setActive(false);
  s.seconds(13.9f);  // the longest delay of a step
  EXPECT_TRUE(ads.activeSelf());
  s.click("ADSButton");
  EXPECT_FALSE(ads.activeSelf());
  s.seconds(30.0f);
  EXPECT_FALSE(ads.activeSelf());
  EXPECT_EQ(s.engine.timedCalls().pendingCount(), 0u);  // the step after the press scheduled nothing
}

// The attention cycle shows the control only while a press can keep its promise: with no advertisement
// held (none loaded, every load failed, or offline) it stays hidden and a press, were one to reach it,
// changes nothing; an advertisement that loads while the menu is up is offered at the next step.
TEST(ExtraLives, ControlIsShownOnlyWhileAnOfferCanBeKept) {
  struct Case {
    const char* name;
    bool online;
    bool loadsLater;  // the video loads once the menu is up
  };
  for (const Case& c : {Case{"no advertisement", true, false}, Case{"offline", false, true},
                        Case{"loads later", true, true}}) {
    HubSession h(c.online);
    h.playOneRun();
    Playing::intGamePlays(2);
    ASSERT_FALSE(h.s->shown("ADSButton")) << c.name;
    if (c.loadsLater) h.services.advertising->fire(kVideo, AdEvent::Loaded);
    h.s->seconds(14.0f);  // past the longest step of the cycle
    const bool offered = c.online && c.loadsLater;
    EXPECT_EQ(h.s->object("ADSButton").activeSelf(), offered) << c.name;
    h.s->ui().QuiboAds();
    h.s->frame();
    EXPECT_EQ(h.ad(kVideo).showCalls, offered ? 1 : 0) << c.name;
    EXPECT_EQ(Playing::intGamePlays(), offered ? 0 : 2) << c.name;
  }
}

}  // namespace
}  // namespace quibo
