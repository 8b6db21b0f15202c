/*
 * Covers the in-app rating card, the share sheet and the network settings opener. The last two use
 * a disabled launcher, so the commands they would run can be read from requests().
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/desktop/desktop_share_sheet.h"
#include "platform/desktop/desktop_system_settings.h"
#include "platform/services/local_review.h"
#include "support/temp_dir.h"

namespace quibo {
namespace {

using Argv = std::vector<std::string>;

TEST(LocalReview, OneInfoServesOneLaunchOfTheRatingCard) {
  LocalReview review;
  const auto request = review.requestReviewInfo();
  EXPECT_FALSE(request->isDone());
  review.update(0.016);
  ASSERT_TRUE(request->succeeded());
  const ReviewInfo info = *request->value();

  const auto first = review.launchReviewFlow(info);
  ASSERT_TRUE(review.ratingCard());
  // Nine is out of range and ignored, leaving the stars at 0.
  review.chooseStars(9);
  EXPECT_EQ(review.ratingCard()->stars, 0);
  review.chooseStars(4);
  EXPECT_EQ(review.ratingCard()->stars, 4);
  EXPECT_FALSE(first->isDone());
  // Closing the card is what completes the launch, without waiting for an update.
  review.closeRatingCard();
  EXPECT_TRUE(first->succeeded());
  EXPECT_FALSE(review.ratingCard());

  // The info was spent by the first launch, so using it again is refused just like an unknown one.
  const auto again = review.launchReviewFlow(info);
  const auto unknown = review.launchReviewFlow(ReviewInfo{12345});
  review.update(0.016);
  EXPECT_EQ(again->errorCode(), kServiceCallRefused);
  EXPECT_EQ(unknown->errorCode(), kServiceCallRefused);
  EXPECT_FALSE(review.ratingCard());
  // Refused launches are counted as well: one shown and two refused.
  EXPECT_EQ(review.launches(), 3);
}

TEST(DesktopShareSheet, OpensAnExistingImageByItsAbsolutePathOnly) {
  testing::TempDir dir;
  std::ofstream(dir / "Quibo_highscore.png") << "png";
  ProgramLauncher launcher(false);
  DesktopShareSheet sheet(launcher);
  const ShareRequest shot{"Hey guy !", (dir / "Quibo_highscore.png").string(), "", "💖", "image/png", true, "Hey"};
  sheet.share(shot);
  // A missing file and a type that isn't an image are both recorded as shares, but neither opens
  // anything.
  sheet.share({"text", (dir / "missing.png").string(), "", "", "image/png", true, ""});
  sheet.share({"text", (dir / "Quibo_highscore.png").string(), "", "", "text/plain", true, ""});
  EXPECT_EQ(launcher.requests(), (std::vector<Argv>{{"xdg-open", (dir / "Quibo_highscore.png").string()}}));
  ASSERT_EQ(sheet.shares().size(), 3u);
  EXPECT_EQ(sheet.shares()[0].body, "Hey guy !");
  EXPECT_EQ(sheet.shares()[0].subject, "💖");
  EXPECT_EQ(sheet.shares()[0].chooserTitle, "Hey");
}

TEST(DesktopSystemSettings, TriesEachNetworkSettingsProgramUntilOneStarts) {
  ProgramLauncher launcher(false);
  DesktopSystemSettings settings(launcher);
  settings.openWifiSettings();
  // The disabled launcher reports failure for every program, so all three candidates are tried in
  // turn, yet this counts as one request.
  ASSERT_EQ(launcher.requests().size(), 3u);
  EXPECT_EQ(launcher.requests()[0], (Argv{"gnome-control-center", "wifi"}));
  EXPECT_EQ(settings.wifiRequests(), 1);
}

}  // namespace
}  // namespace quibo
