// The desktop services' cards over the game: the house ad, the rating card and the leaderboard.
#include <gtest/gtest.h>

#include "gameplay/main_cam.h"
#include "menu_fixture.h"
#include "platform/media/audio.h"
#include "platform/media/screen.h"
#include "scenes/hub_content.h"
#include "scenes/main_scene.h"
#include "scenes/menu_text_fit.h"

namespace quibo {
namespace {

using testing::desktopMenuServices;
using testing::MenuSession;
using testing::OnlineMenuServices;

/// The menu and the hub (and, with `run`, the whole run) over the desktop services, quick house ads,
/// nothing launched.
struct DesktopSession {
  explicit DesktopSession(bool run = false)
      : s({.extraScene = run ? mainSceneBuilder({.serviceHub = true, .run = true, .menus = false}) : buildServiceHub,
           .services = [](const AppPaths& paths) { return desktopMenuServices(paths, 1.0); }}) {}

  void afterARun() {
    s.click("Slot0");
    s.click("PLAY");
    s.seconds(2.5f);
    s.endRunToTheMenu();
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
  d.s.key("Tab");  // only the card's control takes the focus
  d.s.key("Tab");
  d.s.key("Return");
  d.s.frame();
  EXPECT_FALSE(d.s.shown("LeaderboardCard"));
}

/// The leaderboard card of a player signed in to a games server, open.
struct OnlineBoard {
  OnlineBoard() : s({.extraScene = buildServiceHub, .services = online.services()}) {
    EXPECT_TRUE(online.frameUntil([] { return platform().games().isSignedIn(); }, [this] { s.frame(); }));
    s.click("Leaderboard");
    EXPECT_TRUE(online.frameUntil([this] { return s.shown("LeaderboardName"); }, [this] { s.frame(); }));
  }
  /// A label's text as the game set it, before any line break that fitting it added.
  std::string text(const std::string& object) { return s.object(object).getComponent<MenuTextFit>()->sourceText(); }
  /// The answer to the name change sent last has come.
  bool answered() {
    return online.frameUntil(
        [] { return platform().games().overlay()->nameChange != LeaderboardOverlay::NameChange::Sending; },
        [this] { s.frame(); });
  }
  OnlineMenuServices online;
  MenuSession s;
};

// On the desktop the name opens the game's own field: it types (an input method's composition shown
// until committed), erases, stops at 16 characters; Escape leaves the card as it was, Enter sends the
// name and the card shows the server's answer. Nothing typed reaches the menu under it.
TEST(ServiceCards, TheNameFieldTypesTheNameAndTheCardShowsTheServersAnswer) {
  OnlineBoard b;
  const std::string generated = platform().games().overlay()->playerName;
  ASSERT_FALSE(generated.empty());
  b.s.click("LeaderboardName");
  ASSERT_TRUE(b.s.shown("NameField"));
  EXPECT_TRUE(b.s.engine.input().textEntry());
  // The input method is told where the field is: on the screen, a line of text across the card.
  const TextEntryArea area = b.s.engine.input().textEntryArea();
  EXPECT_GT(area.size.x, area.size.y);
  EXPECT_GT(area.size.y, 0.0f);
  EXPECT_GE(area.topLeft.x, 0.0f);
  EXPECT_GE(area.topLeft.y, 0.0f);
  EXPECT_LE(area.topLeft.x + area.size.x, static_cast<float>(Screen::width()));
  EXPECT_LE(area.topLeft.y + area.size.y, static_cast<float>(Screen::height()));
  EXPECT_EQ(b.text("NameFieldText"), generated + "|");
  EXPECT_EQ(b.text("NameFieldCount"), std::to_string(generated.size()) + "/16");
  for (std::size_t i = 0; i <= generated.size(); ++i) b.s.key("Backspace");  // one more than there is
  EXPECT_EQ(b.text("NameFieldText"), "|");
  b.s.type("Zo");
  b.s.compose("\u6771");  // composing: shown and counted, not yet typed
  EXPECT_EQ(b.text("NameFieldText"), "Zo\u6771|");
  EXPECT_EQ(b.text("NameFieldCount"), "3/16");
  b.s.type("\u6771\u4eac");  // committed: the composition goes
  EXPECT_EQ(b.text("NameFieldText"), "Zo\u6771\u4eac|");
  b.s.key("Backspace");
  EXPECT_EQ(b.text("NameFieldText"), "Zo\u6771|");
  b.s.type("e\u0308");  // a letter and its mark: Backspace takes the mark first
  b.s.key("Backspace");
  EXPECT_EQ(b.text("NameFieldText"), "Zo\u6771e|");
  b.s.type(std::string(20, 'x'));
  EXPECT_EQ(b.text("NameFieldCount"), "16/16");
  EXPECT_EQ(b.s.engine.input().getKeyDown("Backspace"), false);
  b.s.key("Escape");
  EXPECT_FALSE(b.s.shown("NameField"));
  EXPECT_TRUE(b.s.shown("LeaderboardCard")) << "Escape closed the field only";
  EXPECT_FALSE(b.s.engine.input().textEntry());
  EXPECT_TRUE(b.s.engine.input().textEntryArea().empty());
  EXPECT_EQ(b.online.server.count("PUT /v1/players/me/name"), 0);

  b.s.click("LeaderboardName");
  EXPECT_EQ(b.text("NameFieldText"), generated + "|") << "a cancelled text is not kept";
  for (std::size_t i = 0; i < generated.size(); ++i) b.s.key("Backspace");
  b.s.type("Ana Z");
  b.s.key("Return");
  EXPECT_FALSE(b.s.shown("NameField"));
  ASSERT_TRUE(b.answered());
  b.s.frame();
  EXPECT_EQ(b.text("LeaderboardStatus"), "Name changed");
  EXPECT_EQ(b.text("LeaderboardNameText"), "Ana Z");
  EXPECT_TRUE(b.s.shown("LeaderboardCard"));
  std::string sent;
  for (const auto& request : b.online.server.log())
    if (request.route == "PUT /v1/players/me/name") sent = request.body;
  EXPECT_NE(sent.find("Ana Z"), std::string::npos) << sent;

  // Refusals, each with its reason: the server's, and an empty name the game does not send.
  b.online.server.answerNext("PUT /v1/players/me/name", {400, R"({"error":{"code":"invalid_name","message":"x"}})"});
  b.s.click("LeaderboardName");
  b.s.type("!");
  b.s.key("Return");
  ASSERT_TRUE(b.answered());
  b.s.frame();
  EXPECT_EQ(b.text("LeaderboardStatus"), "Name not allowed");
  EXPECT_EQ(b.text("LeaderboardNameText"), "Ana Z");
  b.online.server.answerNext("PUT /v1/players/me/name", {429, R"({"error":{"code":"rate_limited","message":"x"}})", {{"Retry-After", "60"}}});
  b.s.click("LeaderboardName");
  b.s.key("Return");
  ASSERT_TRUE(b.answered());
  b.s.frame();
  EXPECT_EQ(b.text("LeaderboardStatus"), "Too many name changes, try later");
  const int sentSoFar = b.online.server.count("PUT /v1/players/me/name");
  b.s.click("LeaderboardName");
  for (int i = 0; i < 6; ++i) b.s.key("Backspace");
  b.s.key("Return");
  b.s.frame();
  EXPECT_EQ(b.text("LeaderboardStatus"), "Name not allowed");
  EXPECT_EQ(b.online.server.count("PUT /v1/players/me/name"), sentSoFar);
}

// The card closed while the field is open (the service closed it) gives the keyboard back.
TEST(ServiceCards, ANameFieldClosedWithItsCardGivesTheKeyboardBack) {
  OnlineBoard b;
  b.s.click("LeaderboardName");
  ASSERT_TRUE(b.s.engine.input().textEntry());
  platform().games().closeOverlay();
  b.s.frame(2);
  EXPECT_FALSE(b.s.shown("LeaderboardCard"));
  EXPECT_FALSE(b.s.engine.input().textEntry());
  b.s.key("Escape");
  EXPECT_TRUE(b.s.engine.input().getKeyDown("Escape")) << "the back key works again";
}

// Back closes the topmost card (an ad closed early earns nothing); only then, on the bare level
// chooser, does it leave the game.
TEST(ServiceCards, BackClosesTheOpenCardBeforeItLeavesTheGame) {
  struct Case {
    const char* card;
    std::function<void(DesktopSession&)> open;
  };
  const Case cases[] = {
      {"AdCard", [](DesktopSession& d) { d.s.click("ADSButton"); }},
      {"RatingCard", [](DesktopSession& d) { d.s.ui().ReviewGame(); }},
      {"LeaderboardCard", [](DesktopSession& d) { d.s.click("Leaderboard"); }},
  };
  for (const Case& c : cases) {
    for (const char* key : {"Escape", "AC Back", "GamepadB"}) {
      DesktopSession d;
      d.afterARun();
      d.s.frame(3);  // signed in, review information granted
      c.open(d);
      d.s.frame();
      ASSERT_TRUE(d.s.shown(c.card)) << c.card;
      d.s.key(key);
      d.s.frame();
      EXPECT_FALSE(d.s.shown(c.card)) << c.card << " " << key;
      EXPECT_FALSE(d.s.engine.isQuitRequested()) << c.card << " " << key;
      EXPECT_TRUE(d.s.shown("OptionPanel")) << c.card;
      d.s.key(key);
      EXPECT_TRUE(d.s.engine.isQuitRequested()) << c.card << " " << key;
    }
  }
}

// A card over a live run (the third run's forced interstitial) holds it: the game's time stands and
// the sound is paused until the card closes.
TEST(ServiceCards, CardOverARunHoldsItUntilItCloses) {
  DesktopSession d(/*run=*/true);
  d.s.seconds(0.5f);  // the interstitial has loaded
  Playing::intGamePlays(2);
  d.s.click("Slot0");
  d.s.click("PLAY");
  d.s.seconds(2.5f);
  ASSERT_FALSE(Playing::boolStart());
  ASSERT_TRUE(d.s.shown("AdCard"));
  d.s.frame();
  EXPECT_TRUE(d.s.engine.time().isPaused());
  EXPECT_EQ(d.s.engine.time().timeScale(), 0.0f);
  EXPECT_TRUE(audio::isPaused());
  const double heldAt = d.s.engine.time().time();
  const GAME_STATE state = Playing::mainState();
  d.s.key("Space");  // a jump under the card is no jump
  d.s.seconds(1.0f);
  EXPECT_EQ(d.s.engine.time().time(), heldAt);
  EXPECT_EQ(Playing::mainState(), state);
  d.s.click("AdClose");
  d.s.frame(3);
  EXPECT_FALSE(d.s.shown("AdCard"));
  EXPECT_FALSE(d.s.engine.time().isPaused());
  EXPECT_FALSE(audio::isPaused());
  EXPECT_GT(d.s.engine.time().time(), heldAt);
}

// A run whose window loses the focus waits under the pause cover; once the focus is back, the first
// tap lets it go on and is no jump.
TEST(ServiceCards, RunHeldForALostFocusGoesOnWithATap) {
  DesktopSession d(/*run=*/true);
  d.s.click("Slot0");
  d.s.click("PLAY");
  d.s.seconds(2.5f);
  ASSERT_FALSE(Playing::boolStart());
  d.s.engine.input().setFocused(false);
  d.s.frame(2);
  EXPECT_TRUE(d.s.engine.time().isPaused());
  EXPECT_TRUE(d.s.shown("PauseCover"));
  d.s.engine.input().setFocused(true);
  d.s.seconds(1.0f);
  EXPECT_TRUE(d.s.engine.time().isPaused()) << "waits for a tap";
  const auto heroHeight = [&d] {
    int height = -1;
    d.s.engine.forEachObject([&](GameObject& o) {
      if (auto* cam = o.getComponent<mainCam>()) height = cam->heroHeight();
    });
    return height;
  };
  const int height = heroHeight();
  ASSERT_GE(height, 0);
  d.s.key("Space");
  d.s.frame(30);
  EXPECT_FALSE(d.s.engine.time().isPaused());
  EXPECT_FALSE(d.s.shown("PauseCover"));
  EXPECT_EQ(heroHeight(), height) << "the tap that resumed was no jump";
  EXPECT_FALSE(audio::isPaused());
}

}  // namespace
}  // namespace quibo
