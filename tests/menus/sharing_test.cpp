// Sharing a screenshot, rating, the community page, the leaderboard and the network settings.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/leaderboard.h"
#include "game_languages.h"
#include "menu_fixture.h"
#include "menus/store_placeholder.h"
#include "platform/io/files.h"
#include "platform/media/ui_text.h"
#include "scenes/hub_content.h"
#include "state/build_settings.h"

namespace quibo {
namespace {

using testing::MenuSession;

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(Sharing, ScreenshotIsSharedWithTheInvitationOfTheLanguage) {
  MenuSession s({.drawn = true, .language = SystemLanguage::Korean});
  s.click("Share");
  s.frame(5);
  const auto& shares = s.services.shareSheet->shares();
  ASSERT_EQ(shares.size(), 1u);
  const ShareRequest& share = shares[0];
  EXPECT_TRUE(endsWith(share.body, settings::kStoreUrl)) << share.body;
  EXPECT_EQ(share.chooserTitle, share.body);
  EXPECT_EQ(share.subject, "\U0001F496");
  EXPECT_EQ(share.mimeType, "image/png");
  EXPECT_EQ(share.filePath, (s.dir.path() / "Quibo_highscore.png").string());
  EXPECT_TRUE(fileExists(share.filePath));
}

// The translations spell the placeholder in four ways (spaces, a full-width colon, "Android" in
// Hebrew): in every language the shared invitation ends with the store's address, keeps its greeting
// and no placeholder.
TEST(Sharing, EveryLanguagesInvitationCarriesTheStoreAddress) {
  for (const SystemLanguage language : testing::kGameLanguages) {
    MenuSession s({.drawn = true, .language = language});
    s.click("Share");
    s.frame(3);
    const auto& shares = s.services.shareSheet->shares();
    ASSERT_EQ(shares.size(), 1u) << systemLanguageName(language);
    const std::string& body = shares[0].body;
    EXPECT_TRUE(endsWith(body, settings::kStoreUrl)) << systemLanguageName(language) << ": " << body;
    EXPECT_EQ(body.find("..."), std::string::npos) << systemLanguageName(language) << ": " << body;
    EXPECT_GT(body.size(), std::string(settings::kStoreUrl).size() + 5) << "the greeting stays";
  }
  EXPECT_EQ(withStoreAddress("no placeholder", "x"), "no placeholder");
  EXPECT_EQ(withStoreAddress("iOS only", "x"), "iOS only");
  EXPECT_EQ(withStoreAddress("... then iOS", "x"), "... then iOS");
}

TEST(Sharing, TwoQuickSharesOpenTwoSheetsAndAMissingCaptureNone) {
  MenuSession drawn({.drawn = true});
  drawn.click("Share");
  drawn.click("Share");
  drawn.frame(5);
  EXPECT_EQ(drawn.services.shareSheet->shares().size(), 2u);

  MenuSession headless;  // no renderer: the capture never lands, the task keeps waiting
  headless.click("Share");
  headless.seconds(2.0f);
  EXPECT_TRUE(headless.services.shareSheet->shares().empty());
}

TEST(Sharing, LeaderboardOnlyForASignedInPlayer) {
  MenuSession s;
  s.click("Leaderboard");
  EXPECT_TRUE(s.services.games->leaderboardShows.empty());
  s.services.games->signedIn = true;
  s.click("Leaderboard");
  EXPECT_EQ(s.services.games->leaderboardShows, std::vector<std::string>{ServiceIds::leaderboard_quibo});
}

TEST(Sharing, NetworkSettingsOpenOnlyWhenOffline) {
  MenuSession s;
  s.click("NetworkSettings");
  EXPECT_EQ(s.services.systemSettings->wifiRequests(), 0);
  s.device->networkReachable = false;
  s.click("NetworkSettings");
  EXPECT_EQ(s.services.systemSettings->wifiRequests(), 1);
  EXPECT_FALSE(s.shown("OfflineNotice"));
}

// A browser page has no settings screen to open: offline, the control says so for a few seconds, and a
// press while it shows starts them over; online it does nothing.
TEST(Sharing, WithoutASettingsScreenTheNetworkControlSaysTheGamePlaysOffline) {
  MenuSession s({.language = SystemLanguage::German});
  s.services.systemSettings->wifiSettings = false;
  s.click("NetworkSettings");
  EXPECT_FALSE(s.shown("OfflineNotice"));
  s.device->networkReachable = false;
  s.click("NetworkSettings");
  ASSERT_TRUE(s.shown("OfflineNotice"));
  EXPECT_EQ(s.object("OfflineCaption").getComponent<UiText>()->text, "Du bist offline. Das Spiel läuft weiter.");
  s.seconds(2.0f);
  s.click("NetworkSettings");
  s.seconds(2.0f);
  EXPECT_TRUE(s.shown("OfflineNotice"));
  s.seconds(1.5f);
  EXPECT_FALSE(s.shown("OfflineNotice"));
  EXPECT_EQ(s.services.systemSettings->wifiRequests(), 0);
}

TEST(Sharing, CommunityPageOpensOnceAndOnlyAsAWebAddress) {
  struct Case {
    std::string address;
    bool opened;
  };
  for (const Case& c : {Case{settings::kCommunityPageUrl, true}, Case{"http://example.org/quibo", true},
                        Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false}, Case{"", false}}) {
    MenuSession s;
    Playing::facebook(c.address);
    s.click("Community");
    EXPECT_EQ(s.device->openedUrls(), c.opened ? std::vector<std::string>{c.address} : std::vector<std::string>{})
        << c.address;
  }
}

// The rating control pressed twice after a successful review request: the first press launches the
// review, the second does nothing.
TEST(Sharing, RatingPressedTwiceAfterASuccessfulRequestLaunchesTheReviewThenDoesNothing) {
  MenuSession s({.extraScene = buildServiceHub});
  s.ui().ReviewGame();  // no review information yet: the store's page
  EXPECT_EQ(s.device->openedUrls(), std::vector<std::string>{settings::kStoreUrl});
  ASSERT_EQ(s.services.review->infoRequests.size(), 1u);
  s.services.review->infoRequests[0]->completeWith(ReviewInfo{7});
  s.frame(3);
  ASSERT_TRUE(SoundManager::Instance()->isAndroidUserReview);
  s.ui().ReviewGame();
  s.frame();
  ASSERT_EQ(s.services.review->launchCalls.size(), 1u);
  s.services.review->launchCalls[0].call->complete(0);
  s.frame(2);
  s.ui().ReviewGame();
  s.frame();
  EXPECT_EQ(s.services.review->launchCalls.size(), 1u);
  EXPECT_EQ(s.device->openedUrls(), std::vector<std::string>{settings::kStoreUrl});
}

}  // namespace
}  // namespace quibo
