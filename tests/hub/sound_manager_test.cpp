#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "app/recording_platform.h"
#include "platform/engine/wall_clock.h"
#include "platform/io/preference_store.h"
#include "platform/media/texture_cache.h"
#include "scenes/hub_content.h"
#include "services/sound_manager.h"
#include "state/playing.h"
#include "support/png_bytes.h"
#include "support/temp_dir.h"

namespace quibo {
namespace {

using std::chrono::hours;

// 2026-12-17 12:00 UTC; the tests run with TZ=UTC so that this is also the local date.
const WallClock::TimePoint kDay = WallClock::TimePoint(std::chrono::seconds(1797508800));

/// A main scene with the hub, on a recording platform with a fresh store and a fixed clock.
class Hub : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    freshPlatform();
  }

  /// A fresh process's platform: an empty data directory, recording doubles, the fixed clock. The
  /// engine of the last one goes first.
  void freshPlatform() {
    engine.reset();
    recording = makeRecordingPlatform({.dataDir = dir.path(), .assetsDir = dir.path(), .preferencesInMemory = true});
    services = recording.services;
    deviceDouble = recording.device;
    platform().clock().setSource([this] { return now; });
  }

  /// A fresh process's first main scene: a new engine (the old one and its hub go first).
  SoundManager& load() {
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->registerScene("Main", [](Engine& e) { buildServiceHub(e); });
    engine->loadSceneNow("Main");
    engine->runFrame(1.0f / 60.0f);  // the start-time work
    return *SoundManager::Instance();
  }
  void seed(const std::string& today, int days, int plays) {
    platform().preferences().setString("QuiboNow", today);
    platform().preferences().setInt("QuiboDays", days);
    platform().preferences().setInt("QuiboPlays", plays);
  }

  testing::TempDir dir;
  RecordingPlatform recording;
  RecordingServices services;
  RecordingDevice* deviceDouble = nullptr;
  WallClock::TimePoint now = kDay;
  std::unique_ptr<Engine> engine;
};

TEST_F(Hub, DayCountersAdvanceOncePerCalendarDayAndStopAt68) {
  const struct {
    const char* stored;  // "QuiboNow" before, nullptr for a first start ever
    int days, plays;
    int expectDays, expectPlays;
  } cases[] = {
      {nullptr, 0, 0, 1, 1},
      {"26-12-17", 5, 9, 5, 9},  // the same day again
      {"26-12-16", 68, 68, 68, 68},
      {"26-12-16", 67, 2, 68, 3},
  };
  for (const auto& c : cases) {
    freshPlatform();
    if (c.stored) seed(c.stored, c.days, c.plays);
    load();
    EXPECT_EQ(platform().preferences().getString("QuiboNow"), "26-12-17");
    EXPECT_EQ(platform().preferences().getInt("QuiboDays", -1), c.expectDays) << (c.stored ? c.stored : "first");
    EXPECT_EQ(platform().preferences().getInt("QuiboPlays", -1), c.expectPlays);
  }
}

TEST_F(Hub, EveryEnableKeepsTheScreenOnAndReplacesTheThreeReminders) {
  SoundManager& hub = load();
  now = kDay + hours(5);
  hub.gameObject().setActive(false);
  hub.gameObject().setActive(true);
  EXPECT_EQ(deviceDouble->screenSleepCalls, (std::vector<bool>{false, true, false}));
  const auto& scheduled = services.notifications->scheduled();
  ASSERT_EQ(scheduled.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(scheduled[i].channel, "Android_quibo_1");
    EXPECT_EQ(scheduled[i].notification.text, "\U0001F496");
    EXPECT_FALSE(scheduled[i].notification.title.empty());
  }
  EXPECT_EQ(scheduled[0].notification.fireTime, now + hours(24));
  EXPECT_EQ(scheduled[1].notification.fireTime, now + hours(24 * 7));
  EXPECT_EQ(scheduled[2].notification.fireTime, now + hours(24 * 30));
  ASSERT_EQ(services.notifications->channels.size(), 2u);
  EXPECT_FALSE(services.notifications->channels[0].showBadge);
  EXPECT_EQ(services.notifications->cancelAllCalls, 2);
  EXPECT_EQ(services.games->activations, (std::vector<bool>{true, true}));  // not signed in: activated
  EXPECT_EQ(services.games->signInCalls.size(), 2u);
}

TEST_F(Hub, RemindersFireAtTheSameLocalTimeAcrossAClockChange) {
  // Central European time without the zone database: CET, and CEST from the last Sunday of March.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  const struct {
    long long nowUtc;
    long long fireUtc[3];  // 1, 7 and 30 local days later, at the same local time
  } cases[] = {
      // Saturday 2027-03-27 12:00 CET, the day before the clocks go forward: 23, 167 and 719 hours.
      {1806145200, {1806228000, 1806746400, 1808733600}},
      // Saturday 2027-10-30 12:00 CEST, the day before they go back: 25, 169 and 721 hours.
      {1824890400, {1824980400, 1825498800, 1827486000}},
      // Thursday 2027-12-16 12:00 CET, no change in reach: whole days.
      {1828954800, {1829041200, 1829559600, 1831546800}},
  };
  for (const auto& c : cases) {
    freshPlatform();
    now = WallClock::TimePoint(std::chrono::seconds(c.nowUtc));
    load();
    const auto& scheduled = services.notifications->scheduled();
    ASSERT_EQ(scheduled.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
      EXPECT_EQ(scheduled[i].notification.fireTime, WallClock::TimePoint(std::chrono::seconds(c.fireUtc[i])))
          << c.nowUtc << " reminder " << i;
  }
}

TEST_F(Hub, TheReviewIsOfferedOnDays3And11And26Only) {
  const struct {
    int daysBefore;  // "QuiboDays" on the previous day
    bool infoHeld;
    int launches;
    int daysAfter;
  } cases[] = {
      {2, true, 1, 4}, {10, true, 1, 12}, {25, true, 1, 27}, {2, false, 0, 4},
      {3, true, 0, 4}, {11, true, 0, 12}, {26, true, 0, 27},
  };
  for (const auto& c : cases) {
    freshPlatform();
    seed("26-12-16", c.daysBefore, 1);
    SoundManager& hub = load();
    ASSERT_EQ(services.review->infoRequests.size(), 1u);
    if (c.infoHeld)
      services.review->infoRequests[0]->completeWith(ReviewInfo{7});
    else
      services.review->infoRequests[0]->complete(3);
    engine->runFrame(0.02f);
    EXPECT_EQ(hub.isAndroidUserReview, c.infoHeld);
    hub.OnApplicationReview();  // as the run begins
    hub.OnApplicationReview();  // as it ends
    EXPECT_EQ(services.review->launches(), c.launches) << c.daysBefore;
    EXPECT_EQ(platform().preferences().getInt("QuiboDays", -1), c.daysAfter) << c.daysBefore;
  }
}

TEST_F(Hub, OneReviewInformationServesOneLaunch) {
  SoundManager& hub = load();
  services.review->infoRequests[0]->completeWith(ReviewInfo{1});
  engine->runFrame(0.02f);
  hub.startTask(hub.userReview());
  ASSERT_EQ(services.review->launchCalls.size(), 1u);
  services.review->launchCalls[0].call->complete(0);
  engine->runFrame(0.02f);
  hub.startTask(hub.userReview());  // the second press finds no information
  EXPECT_EQ(services.review->launches(), 1);
  EXPECT_TRUE(hub.isAndroidUserReview);
}

// Ad objects: 0 the rewarded video, 1 the interstitial. Events come from another thread, as a real
// network's may.
void fireFromAnotherThread(RecordingAdvertising& ads, std::size_t ad, AdEvent event) {
  std::thread([&] { ads.fire(ad, event); }).join();
}

TEST_F(Hub, AdvertisingKeepsOneOfEachKindLoadedAndPaysWhatWasEarned) {
  SoundManager& hub = load();
  RecordingAdvertising& ads = *services.advertising;
  ASSERT_EQ(ads.ads().size(), 2u);
  EXPECT_EQ(ads.consents().at(0).type, "pas");
  EXPECT_FALSE(ads.consents().at(0).consented);
  EXPECT_EQ(ads.consents().at(0).decidedAtMs, WallClock::unixMilliseconds(kDay));
  EXPECT_EQ(ads.ad(0).loads, std::vector<AdType>{AdType::RewardedVideo});
  EXPECT_EQ(ads.ad(1).loads, std::vector<AdType>{AdType::Automatic});
  EXPECT_FALSE(hub.HandleRewardedAdisOK());  // nothing loaded
  hub.forceUserWatchAd();
  EXPECT_EQ(ads.ad(1).showCalls, 0);

  fireFromAnotherThread(ads, 1, AdEvent::Loaded);
  fireFromAnotherThread(ads, 1, AdEvent::Shown);  // before any choice: forced, earns nothing
  EXPECT_FALSE(hub.get1Health);
  fireFromAnotherThread(ads, 1, AdEvent::Loaded);
  EXPECT_TRUE(hub.HandleRewardedAdisOK());  // only the interstitial: offered for one life
  Playing::intGamePlays(2);
  hub.UserChoseToWatchAd();
  EXPECT_EQ(Playing::intGamePlays(), 0);
  EXPECT_EQ(ads.ad(1).showCalls, 1);
  fireFromAnotherThread(ads, 1, AdEvent::Shown);
  EXPECT_TRUE(hub.get1Health);
  fireFromAnotherThread(ads, 1, AdEvent::Closed);
  EXPECT_EQ(ads.ad(1).loads.size(), 2u);  // loads again
  EXPECT_FALSE(hub.HandleRewardedAdisOK());

  fireFromAnotherThread(ads, 0, AdEvent::Loaded);
  fireFromAnotherThread(ads, 1, AdEvent::Loaded);
  EXPECT_TRUE(hub.HandleRewardedAdisOK());  // both ready: the rewarded video is the one offered
  hub.UserChoseToWatchAd();
  EXPECT_EQ(ads.ad(0).showCalls, 1);
  EXPECT_EQ(ads.ad(1).showCalls, 1);
  fireFromAnotherThread(ads, 0, AdEvent::Closed);  // closed before its end: nothing earned
  EXPECT_FALSE(hub.get2Health);
  EXPECT_EQ(ads.ad(0).loads.size(), 2u);
  fireFromAnotherThread(ads, 0, AdEvent::Loaded);
  EXPECT_TRUE(hub.HandleRewardedAdisOK());
  ads.ad(0).ready = false;  // gone between the check and the press: nothing shows, the count resets
  Playing::intGamePlays(4);
  hub.UserChoseToWatchAd();
  EXPECT_EQ(ads.ad(0).showCalls, 1);
  EXPECT_EQ(ads.ad(1).showCalls, 1);
  EXPECT_EQ(Playing::intGamePlays(), 0);

  Playing::intGamePlays(3);  // the third run since the last advertisement
  hub.forceUserWatchAd();
  EXPECT_EQ(ads.ad(1).showCalls, 2);
  EXPECT_EQ(Playing::intGamePlays(), 0);
  EXPECT_TRUE(hub.boolforceAd);
}

void writePng(const std::filesystem::path& path, int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_FillRect(surface, nullptr, 0xffffffffu);
  ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
  SDL_FreeSurface(surface);
}

TEST_F(Hub, TheSkinLibraryHoldsOneSpritePerCountedName) {
  const auto decodes = platform().textures().decodeCount();
  const auto failures = platform().textures().failureCount();
  SoundManager& empty = load();
  EXPECT_TRUE(empty.ListBodySprite.empty() && empty.ListBrick1Sprite.empty());
  EXPECT_EQ(platform().textures().decodeCount(), decodes);  // all counts 0: no file opened
  EXPECT_EQ(platform().textures().failureCount(), failures);

  writePng(dir / "b1.png", 64, 48);
  std::ofstream(dir / "b3.png", std::ios::binary) << testing::pngClaiming(64, 48, "not really");
  std::ofstream(dir / "b4.png", std::ios::binary) << testing::pngClaiming(4096, 4096, "a bomb");
  std::ofstream(dir / "b5.png", std::ios::binary) << "<html>not a picture</html>";
  Playing::spriteBodyName()[0] = "b1";
  Playing::spriteBodyName()[1] = "b2";  // vanished
  Playing::spriteBodyName()[2] = "b3";  // does not decode
  Playing::spriteBodyName()[3] = "b4";  // claims far more than a skin
  Playing::spriteBodyName()[4] = "b5";  // no PNG at all
  Playing::spriteBodyCount(5);
  Playing::spriteBrick1Name()[0] = "../outside";  // never opened
  Playing::spriteBrick1Count(1);
  const SoundManager& hub = load();
  ASSERT_EQ(hub.ListBodySprite.size(), 5u);
  EXPECT_FLOAT_EQ(hub.ListBodySprite[0].worldSize().x, 0.64f);
  EXPECT_FLOAT_EQ(hub.ListBodySprite[0].worldSize().y, 0.48f);
  EXPECT_EQ(hub.ListBodySprite[0].pivot(), (Vec2{0.5f, 0.5f}));
  EXPECT_FALSE(hub.ListBodySprite[0].isPlaceholder());
  EXPECT_TRUE(hub.ListBodySprite[1].isPlaceholder());
  for (std::size_t i = 2; i < 5; ++i) EXPECT_TRUE(hub.ListBodySprite[i].isPlaceholder()) << i;
  // What failed is gone from the cache, so that the next start fetches it again; the good file stays.
  EXPECT_TRUE(std::filesystem::exists(dir / "b1.png"));
  for (const char* gone : {"b3.png", "b4.png", "b5.png"}) EXPECT_FALSE(std::filesystem::exists(dir / gone)) << gone;
  ASSERT_EQ(hub.ListBrick1Sprite.size(), 1u);
  EXPECT_TRUE(hub.ListBrick1Sprite[0].isPlaceholder());
  EXPECT_EQ(hub.skinPlaceholderCount(), 5);
  EXPECT_TRUE(hub.ListEyeSprite.empty());
}

TEST_F(Hub, AFailedAdLoadIsRetriedAfter30SecondsDoublingTo10MinutesOneLoadAtATime) {
  load();
  RecordingAdvertising& ads = *services.advertising;
  // Seconds of game time until the ad asks for its next load, for ad 0 (the rewarded video).
  auto secondsToNextLoad = [&] {
    const std::size_t before = ads.ad(0).loads.size();
    for (int s = 1; s <= 1200; ++s) {
      for (int tick = 0; tick < 60; ++tick) engine->runFrame(1.0f / 60.0f);
      if (ads.ad(0).loads.size() > before) return s;
    }
    return -1;
  };
  std::vector<int> pauses;
  for (int failure = 0; failure < 7; ++failure) {
    fireFromAnotherThread(ads, 0, AdEvent::LoadFailed);
    pauses.push_back(secondsToNextLoad());
  }
  EXPECT_EQ(pauses, (std::vector<int>{30, 60, 120, 240, 480, 600, 600}));

  // A load that succeeds starts the pauses over; a close while a load is in flight adds none.
  fireFromAnotherThread(ads, 0, AdEvent::Loaded);
  fireFromAnotherThread(ads, 0, AdEvent::Closed);
  const std::size_t loads = ads.ad(0).loads.size();
  fireFromAnotherThread(ads, 0, AdEvent::Closed);
  EXPECT_EQ(ads.ad(0).loads.size(), loads);
  fireFromAnotherThread(ads, 0, AdEvent::LoadFailed);
  EXPECT_EQ(secondsToNextLoad(), 30);
  EXPECT_EQ(ads.ad(1).loads.size(), 1u);  // the interstitial, which never failed, loaded once
}

}  // namespace
}  // namespace quibo
