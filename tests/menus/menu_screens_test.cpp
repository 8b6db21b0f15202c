// Every menu screen in every language: each character of each label has a font, and every label fits
// its box at no less than 60 % of its design size without overlapping a sibling (the report's
// stats.textOverflows stays 0). With QUIBO_MENU_SCREENSHOTS=DIR the screens in English, Arabic,
// Japanese and German are drawn over the whole main scene and written to DIR as
// menu_<screen>_<language>.png (docs/screenshots comes from this); otherwise only the menu is drawn,
// which is all that the checks need and much quicker.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "game_languages.h"
#include "localisation/json_data.h"
#include "menu_fixture.h"
#include "platform/io/device_language.h"
#include "scenes/hub_content.h"
#include "scenes/main_scene.h"
#include "scenes/menu_text_fit.h"
#include "state/preference_keys.h"

namespace quibo {
namespace {

using testing::desktopMenuServices;
using testing::MenuSession;

const char* shotName(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::English: return "en";
    case SystemLanguage::Arabic: return "ar";
    case SystemLanguage::Japanese: return "ja";
    case SystemLanguage::German: return "de";
    default: return nullptr;
  }
}

// The menu over the whole main scene, as the game shows it.
SceneBuilder mainSceneContent() { return mainSceneBuilder({.serviceHub = true, .run = true, .menus = false}); }

/// The desktop's services, so that the house ad, the rating card and the leaderboard have cards.
PlatformServices desktopServices(const AppPaths& paths) { return desktopMenuServices(paths, 30.0); }

/// The labels shown now that do not fit, as "object: text (size of design)".
std::string overflowingLabels(Engine& engine) {
  std::ostringstream out;
  engine.forEachObject([&](GameObject& o) {
    const auto* fit = o.getComponent<MenuTextFit>();
    if (!fit || !o.activeInHierarchy() || !fit->overflowing()) return;
    const auto* text = o.getComponent<UiText>();
    out << o.name() << ": \"" << fit->sourceText() << "\" " << text->fontSize << " of " << fit->maxFontSize
        << " drawn " << fit->drawnSize().x << "x" << fit->drawnSize().y << " in " << text->size.x << "x"
        << text->size.y << "; ";
  });
  return out.str();
}

class ScreenWalk {
 public:
  /// With `contrast`, each screen's texts must reach at least that contrast against what is behind them.
  ScreenWalk(MenuSession& session, SystemLanguage language, float contrast = 0.0f)
      : session_(session), language_(language), contrast_(contrast) {
    if (const char* dir = std::getenv("QUIBO_MENU_SCREENSHOTS"); dir && shotName(language)) {
      dir_ = dir;
      shot_ = shotName(language);
    }
  }
  /// Lets the screen settle, photographs it when asked to (and `kept`), and checks its labels.
  void screen(const std::string& name, bool kept = true) {
    session_.frame(2);
    if (!dir_.empty() && kept) session_.media->requestScreenshot(dir_ / ("menu_" + name + "_" + shot_ + ".png"));
    session_.frame();
    EXPECT_EQ(overflowingLabels(session_.engine), "") << systemLanguageName(language_) << ", " << name;
    if (contrast_ > 0.0f) {
      const float lowest = session_.engine.stats().lowestTextContrast();
      // A screen without any text judged (the cover) reports 0.
      if (lowest > 0.0f) {
        EXPECT_GE(lowest, contrast_) << systemLanguageName(language_) << ", " << name;
      }
    }
  }

 private:
  MenuSession& session_;
  SystemLanguage language_;
  float contrast_;
  std::string shot_;
  std::filesystem::path dir_;
};

/// Every screen of the menus, in order: the first menu, each window of the level chooser, the offline
/// notice, the play and customisation panels, the cover, a run and its pause, the menu after the run,
/// the replay panel and the three service cards.
void walkEveryScreen(MenuSession& s, ScreenWalk& walk) {
  walk.screen("first");
  for (int window = 1; window <= 4; ++window) {  // every level's name and lives text
    s.click("LEVEL");
    walk.screen(window == 4 ? "levels_last" : "levels_" + std::to_string(window), /*kept=*/window == 4);
  }
  s.ui().OfflineNotice->setActive(true);  // as a browser page shows it
  walk.screen("offline_notice", /*kept=*/false);
  s.ui().OfflineNotice->setActive(false);
  s.click("Slot1");
  walk.screen("play");
  s.click("SkinButton");
  walk.screen("customise");
  s.click("SkinButton");
  s.click("PLAY");
  walk.screen("cover");
  s.frame(12, 0.25f);  // the run's scene
  for (int point = 0; point < 27; ++point) Playing::Score();
  walk.screen("run");
  s.engine.input().setFocused(false);  // the window loses the focus: the run waits for a tap
  walk.screen("paused");
  s.engine.input().setFocused(true);
  s.key("Space");
  s.endRunToTheMenu();
  s.seconds(0.5f);  // the ads have loaded
  walk.screen("after_run");
  s.click("Slot0");
  walk.screen("replay");
  s.ui().ReviewGame();
  walk.screen("rating_card");
  s.click("RatingClose");
  s.click("Leaderboard");
  walk.screen("leaderboard_empty");
  s.click("LeaderboardClose");
  platform().games().reportScore(1234, "CgkIqLqR2bAeEAIQAQ");
  s.frame(2);
  s.click("Leaderboard");
  walk.screen("leaderboard");
  s.click("LeaderboardClose");
  s.click("ADSButton");
  walk.screen("ad_card");
}

TEST(MenuScreens, EveryLabelOfEveryScreenFitsAndHasItsGlyphsInEveryLanguage) {
  const bool photographing = std::getenv("QUIBO_MENU_SCREENSHOTS") != nullptr;
  for (const SystemLanguage language : testing::kGameLanguages) {
    const bool photographed = photographing && shotName(language);
    MenuSession s({.extraScene = photographed ? mainSceneContent() : SceneBuilder(buildServiceHub),
                   .drawn = true,
                   .language = language,
                   .services = desktopServices});
    ScreenWalk walk(s, language);
    walkEveryScreen(s, walk);
    EXPECT_TRUE(s.engine.stats().missingGlyphs().empty()) << systemLanguageName(language);
    EXPECT_EQ(s.engine.stats().counter("textOverflows"), 0) << systemLanguageName(language);
  }
}

// The leaderboard card of a signed-in player: the game's own name field and every answer to a name
// change, in every language.
TEST(MenuScreens, TheNameFieldAndTheAnswersToANameChangeFitInEveryLanguage) {
  using NameChange = LeaderboardOverlay::NameChange;
  for (const SystemLanguage language : testing::kGameLanguages) {
    testing::OnlineMenuServices online;
    MenuSession s({.extraScene = buildServiceHub, .drawn = true, .language = language, .services = online.services()});
    auto frames = [&s] { s.frame(); };
    ASSERT_TRUE(online.frameUntil([] { return platform().games().isSignedIn(); }, frames));
    s.click("Leaderboard");
    ASSERT_TRUE(online.frameUntil([&s] { return s.shown("LeaderboardName"); }, frames));
    s.click("LeaderboardName");
    s.type("\u6771\u4eac\u6771\u4eac\u6771\u4eac\u6771\u4eac\u6771\u4eac\u6771\u4eac");  // 16 wide characters
    const char* dir = std::getenv("QUIBO_MENU_SCREENSHOTS");
    auto photograph = [&](const char* screen) {
      s.frame(2);
      if (!dir || !shotName(language)) return;
      s.media->requestScreenshot(std::filesystem::path(dir) / ("menu_" + std::string(screen) + "_" + shotName(language) + ".png"));
      s.frame();
    };
    photograph("name_field");
    EXPECT_EQ(overflowingLabels(s.engine), "") << systemLanguageName(language) << ", the name field";
    s.key("Return");
    const auto answered = [] { return platform().games().overlay()->nameChange != NameChange::Sending; };
    ASSERT_TRUE(online.frameUntil(answered, frames));
    photograph("name_changed");
    EXPECT_EQ(overflowingLabels(s.engine), "") << systemLanguageName(language) << ", the name changed";
    for (const auto& [status, code] : {std::pair{500, "internal"}, std::pair{429, "rate_limited"}, std::pair{400, "invalid_name"}}) {
      online.server.answerNext("PUT /v1/players/me/name",
                               {status, nlohmann::json{{"error", {{"code", code}, {"message", "x"}}}}.dump()});
      s.click("LeaderboardName");
      s.key("Return");
      ASSERT_TRUE(online.frameUntil(answered, frames));
      s.frame(2);
      EXPECT_EQ(overflowingLabels(s.engine), "") << systemLanguageName(language) << ", " << code;
    }
    EXPECT_TRUE(s.engine.stats().missingGlyphs().empty()) << systemLanguageName(language);
  }
}

// Over the whole main scene, every text of every screen reaches the 4.5:1 of WCAG 2.1 AA against the
// pixels drawn behind its glyphs, in a Latin, an Arabic and a Japanese font, on a phone and a wide window.
TEST(MenuScreens, TextsOfEveryScreenStandOutFromWhatIsBehindThem) {
  for (const auto& [language, width, height] : {std::tuple{SystemLanguage::English, 540, 960},
                                                std::tuple{SystemLanguage::Arabic, 540, 960},
                                                std::tuple{SystemLanguage::Japanese, 1000, 600}}) {
    MenuSession s({.extraScene = mainSceneContent(),
                   .drawn = true,
                   .width = width,
                   .height = height,
                   .measureContrast = true,
                   .language = language,
                   .services = desktopServices});
    ScreenWalk walk(s, language, /*contrast=*/4.5f);
    walkEveryScreen(s, walk);
  }
}

// The first menu and the menu after a run show the player's best score in the level chooser's title,
// and a five-digit score fits there in every language.
TEST(MenuScreens, TheFirstMenuAndTheMenuAfterARunShowTheBestScoreInEveryLanguage) {
  for (const SystemLanguage language : testing::kGameLanguages) {
    MenuSession s({.seed = [](PreferenceStore& store) { store.setInt(prefkeys::kBestScore, 98765); },
                   .drawn = true,
                   .language = language});
    const std::string best = JsonData::getChipByID("BEST: ") + "98765";
    for (const char* menu : {"first menu", "menu after a run"}) {
      if (std::string(menu) != "first menu") s.endRunToTheMenu();
      s.frame(2);
      EXPECT_TRUE(s.shown("BestScore")) << systemLanguageName(language) << ", " << menu;
      EXPECT_EQ(s.ui().txtBestScore->text, best) << systemLanguageName(language) << ", " << menu;
      EXPECT_EQ(overflowingLabels(s.engine), "") << systemLanguageName(language) << ", " << menu;
    }
    EXPECT_EQ(s.engine.stats().counter("textOverflows"), 0) << systemLanguageName(language);
  }
}

// The judgement of a drawn label: a word too long for its box even at 60 %, and a label moved over its
// sibling, each counted once while it lasts and no more once mended.
TEST(MenuScreens, LabelsThatDoNotFitAreCountedOnceEach) {
  struct Case {
    const char* name;
    bool playPanel;  // else the level chooser
    std::function<void(MenuSession&)> spoil;
    std::function<void(MenuSession&)> mend;
    int counted;
  };
  const Case cases[] = {
      {"TapCaption", true, [](MenuSession& s) { s.ui().txtTAP->text = "SUPERCALIFRAGILISTICEXPIALIDOCIOUSLY"; },
       [](MenuSession& s) { s.ui().txtTAP->text = "PLAY"; }, 1},
      // Both labels of the pair overlap each other.
      {"LevelLives", false, [](MenuSession& s) { s.ui().txtoptionHEALTH[0]->gameObject().setLocalPosition({0.0f, -18.0f}); },
       [](MenuSession& s) { s.ui().txtoptionHEALTH[0]->gameObject().setLocalPosition({0.0f, -82.0f}); }, 2},
  };
  for (const Case& c : cases) {
    MenuSession s({.drawn = true});
    if (c.playPanel) s.click("Slot0");
    s.frame(2);
    ASSERT_EQ(s.engine.stats().counter("textOverflows"), 0) << c.name;
    c.spoil(s);
    s.frame(5);
    EXPECT_EQ(s.engine.stats().counter("textOverflows"), c.counted) << c.name;
    EXPECT_NE(overflowingLabels(s.engine).find(c.name), std::string::npos) << c.name;
    c.mend(s);
    s.frame(2);
    EXPECT_EQ(overflowingLabels(s.engine), "") << c.name;
    EXPECT_EQ(s.engine.stats().counter("textOverflows"), c.counted) << c.name;
  }
}

// The fitting itself, with a font whose every character is 10 × 20 units at size 20.
TEST(MenuScreens, CaptionsBreakIntoTwoLinesBeforeTheyShrink) {
  const MeasureText measure = [](const std::string& text, float size) {
    std::size_t lines = 1, longest = 0, current = 0;
    for (char c : text) {
      if (c == '\n') {
        ++lines;
        current = 0;
      } else {
        longest = std::max(longest, ++current);
      }
    }
    return Vec2{static_cast<float>(longest) * size / 2.0f, static_cast<float>(lines) * size};
  };
  struct Case {
    const char* text;
    Vec2 box;
    const char* shown;
    float size;
  };
  const Case cases[] = {
      {"PLAY", {100, 30}, "PLAY", 20},                     // fits as it is
      {"TAP TO PLAY NOW", {100, 50}, "TAP TO\nPLAY NOW", 20},  // two lines at full size
      {"TAP TO PLAY NOW", {100, 25}, "TAP TO PLAY NOW", 200.0f / 15.0f},  // no room for two: shrinks
      {"TAP TO PLAY", {100, 50}, "TAP TO PLAY", 200.0f / 11.0f},  // one line keeps 91 %: no break
      {"ÜBERMENSCHLICH", {100, 50}, "ÜBERMENSCHLICH", 0},  // no space to break at
  };
  for (const Case& c : cases) {
    const CaptionFit fit = fitCaption(c.text, c.box, 20.0f, measure);
    EXPECT_EQ(fit.text, c.shown) << c.text;
    if (c.size > 0) {
      EXPECT_NEAR(fit.fontSize, c.size, 0.01f) << c.text;
    }
    EXPECT_LE(fit.drawn.x, c.box.x + 0.01f) << c.text;
    EXPECT_LE(fit.drawn.y, c.box.y + 0.01f) << c.text;
  }
}

}  // namespace
}  // namespace quibo
