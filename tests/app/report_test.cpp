/*
 * Drives a recording platform the way the game would and compares the JSON sections that Report
 * builds from it. Calls go in through the platform context, the doubles behind it record them or
 * fire events, and servicesJson and httpJson then read back what happened. Lists and objects are
 * compared as dump() text, so key order and number format count as well as the values.
 */
#include "app/report.h"

#include <gtest/gtest.h>

#include "app/recording_platform.h"
#include "platform/io/device.h"
#include "platform/io/http_client.h"

namespace quibo {
namespace {

TEST(Report, ServicesListWhatTheGameAskedOfEveryServiceAndTheDevice) {
  RecordingPlatform recording = makeRecordingPlatform();
  const RecordingServices& doubles = recording.services;
  PlatformContext& platform = *recording.context;

  auto ad = platform.advertising().createAd();
  bool paid = false;
  ad->subscribe({.videoCompleted = [&] { paid = true; }});
  ad->load(AdType::RewardedVideo);
  // Index 0 addresses the ad created above, the only one here; it has to be loaded before
  // isReady() can hold and show() makes sense.
  doubles.advertising->fire(0, AdEvent::Loaded);
  EXPECT_TRUE(ad->isReady());
  ad->show();
  doubles.advertising->fire(0, AdEvent::VideoCompleted);
  EXPECT_TRUE(paid);
  doubles.games->signedIn = true;
  platform.games().reportScore(17, "leaderboard-id-0001");
  // One day after the epoch, 86400 seconds, must reappear below as the fireTime 86400.
  platform.notifications().schedule({"Hello", "💖", std::chrono::system_clock::time_point(std::chrono::seconds(86400))},
                                    "Android_quibo_1");
  platform.review().launchReviewFlow({1});
  platform.shareSheet().share({"Hey", "/data/Quibo_highscore.png", "", "💖", "image/png", true, "Hey"});
  platform.device().openUrl("https://example.org/community");
  platform.advertising().recordConsent({"pas", false, 1'700'000'000'000});

  const auto report = Report::servicesJson(platform);
  EXPECT_EQ(report["adsShown"].dump(), R"(["rewardedVideo"])");
  EXPECT_EQ(report["adConsents"].dump(), R"([{"type":"pas","consented":false,"decidedAtMs":1700000000000}])");
  EXPECT_EQ(report["leaderboardReports"].dump(), R"([{"score":17,"leaderboard":"leaderboard-id-0001"}])");
  EXPECT_EQ(report["signedIn"], true);
  EXPECT_EQ(report["scheduledReminders"][0].dump(),
            R"({"title":"Hello","text":"💖","fireTime":86400,"channel":"Android_quibo_1"})");
  EXPECT_EQ(report["reviewLaunches"], 1);
  EXPECT_EQ(report["shares"][0].dump(),
            R"({"text":"Hey","subject":"💖","file":"/data/Quibo_highscore.png","mimeType":"image/png","title":"Hey"})");
  EXPECT_EQ(report["openedUrls"].dump(), R"(["https://example.org/community"])");
  EXPECT_EQ(report["wifiSettingsOpened"], 0);

  // The callback captures a local by reference, so an event fired after the ad is gone must not
  // call it.
  ad.reset();
  doubles.advertising->fire(0, AdEvent::Closed);  // a destroyed ad's event reaches nobody
}

TEST(Report, HttpListsEveryRequestWithItsOutcome) {
  RecordingPlatform recording = makeRecordingPlatform();
  // The address is refused, yet the request is still listed, with status 0, no bytes and the
  // reason; the log is read straight after the call, without a wait.
  recording.context->http().get("ftp://example.org/x");
  const auto log = Report::httpJson(*recording.context);
  EXPECT_EQ(log.dump(), R"([{"url":"ftp://example.org/x","status":0,"outcome":"networkError","bytes":0,"error":"address refused","failure":"refused"}])");
}

}  // namespace
}  // namespace quibo
