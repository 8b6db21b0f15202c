#include "platform/services/platform_services.h"

#include <gtest/gtest.h>

#include "platform/io/device.h"
#include "support/temp_dir.h"

namespace quibo {
namespace {

TEST(PlatformServices, ReportListsWhatTheGameAskedOfEveryService) {
  setDevice(std::make_unique<RecordingDevice>());
  const RecordingServices doubles = installRecordingServices();

  auto ad = advertising().createAd();
  bool paid = false;
  ad->subscribe({.videoCompleted = [&] { paid = true; }});
  ad->load(AdType::RewardedVideo);
  doubles.advertising->fire(0, AdEvent::Loaded);
  EXPECT_TRUE(ad->isReady());
  ad->show();
  doubles.advertising->fire(0, AdEvent::VideoCompleted);
  EXPECT_TRUE(paid);
  doubles.games->signedIn = true;
  gamesService().reportScore(17, "leaderboard-id-0001");
  notifications().schedule({"Hello", "💖", std::chrono::system_clock::time_point(std::chrono::seconds(86400))},
                           "Android_quibo_1");
  reviewService().launchReviewFlow({1});
  shareSheet().share({"Hey", "/data/Quibo_highscore.png", "", "💖", "image/png", true, "Hey"});
  device().openUrl("https://example.org/community");

  const auto report = servicesReport();
  EXPECT_EQ(report["adsShown"].dump(), R"(["rewardedVideo"])");
  EXPECT_EQ(report["leaderboardReports"][0]["score"], 17);
  EXPECT_EQ(report["scheduledReminders"][0]["fireTime"], 86400);
  EXPECT_EQ(report["reviewLaunches"], 1);
  EXPECT_EQ(report["shares"][0]["file"], "/data/Quibo_highscore.png");
  EXPECT_EQ(report["openedUrls"].dump(), R"(["https://example.org/community"])");
  EXPECT_EQ(report["wifiSettingsOpened"], 0);

  ad.reset();
  doubles.advertising->fire(0, AdEvent::Closed);  // a destroyed ad's event reaches nobody
}

TEST(PlatformServices, DesktopSetKeepsItsRecordsInTheDataDirectory) {
  testing::TempDir dir;
  DesktopServicesSettings settings;
  settings.dataDir = dir.path();
  settings.launchesPrograms = false;
  ASSERT_TRUE(installPlatformServices(makeDesktopServices(settings)));
  gamesService().activate(false);
  gamesService().signIn();
  updatePlatformServices(0.016);
  EXPECT_TRUE(gamesService().isSignedIn());
  EXPECT_TRUE(std::filesystem::exists(dir / "services.db"));

  PlatformServices incomplete = makeDesktopServices(settings);
  incomplete.review.reset();
  EXPECT_FALSE(installPlatformServices(std::move(incomplete)));
  EXPECT_TRUE(gamesService().isSignedIn()) << "the installed set stays";
  installRecordingServices();
}

}  // namespace
}  // namespace quibo
