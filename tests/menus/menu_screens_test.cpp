// Every menu screen drawn in every language: each character of each label has a font. With
// QUIBO_MENU_SCREENSHOTS=DIR the screens in English, Arabic and Japanese are drawn over the whole
// main scene and written to DIR as menu_<screen>_<language>.png (docs/screenshots comes from this);
// otherwise only the menu is drawn, which is all that the check needs and much quicker.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "localisation/json_data.h"
#include "menu_fixture.h"
#include "platform/io/device_language.h"
#include "scenes/main_scene.h"

namespace quibo {
namespace {

using testing::MenuSession;

struct Language {
  SystemLanguage language;
  const char* shotName;  // nullptr: checked, not photographed
};

constexpr Language kLanguages[] = {
    {SystemLanguage::English, "en"}, {SystemLanguage::Arabic, "ar"}, {SystemLanguage::Japanese, "ja"},
    {SystemLanguage::Catalan, nullptr}, {SystemLanguage::Chinese, nullptr}, {SystemLanguage::Danish, nullptr},
    {SystemLanguage::Dutch, nullptr}, {SystemLanguage::Finnish, nullptr}, {SystemLanguage::French, nullptr},
    {SystemLanguage::German, nullptr}, {SystemLanguage::Hebrew, nullptr}, {SystemLanguage::Indonesian, nullptr},
    {SystemLanguage::Italian, nullptr}, {SystemLanguage::Korean, nullptr}, {SystemLanguage::Norwegian, nullptr},
    {SystemLanguage::Portuguese, nullptr}, {SystemLanguage::Russian, nullptr}, {SystemLanguage::Spanish, nullptr},
    {SystemLanguage::Swedish, nullptr}, {SystemLanguage::Thai, nullptr}, {SystemLanguage::Ukrainian, nullptr},
    {SystemLanguage::Vietnamese, nullptr},
};

// The menu over the whole main scene, as the game shows it.
SceneBuilder mainSceneContent() { return mainSceneBuilder({.serviceHub = true, .run = true, .menus = false}); }

class Photographer {
 public:
  Photographer(MenuSession& session, const char* language) : session_(session) {
    if (const char* dir = std::getenv("QUIBO_MENU_SCREENSHOTS"); dir && language) {
      dir_ = dir;
      language_ = language;
    }
  }
  void shoot(const std::string& screen) {
    if (!dir_.empty()) session_.media->requestScreenshot(dir_ / ("menu_" + screen + "_" + language_ + ".png"));
    session_.frame();
  }

 private:
  MenuSession& session_;
  std::string language_;
  std::filesystem::path dir_;
};

TEST(MenuScreens, EveryScreenHasAFontForEveryCharacterInEveryLanguage) {
  for (const Language& language : kLanguages) {
    const bool photographed = language.shotName && std::getenv("QUIBO_MENU_SCREENSHOTS");
    MenuSession s({.extraScene = photographed ? mainSceneContent() : SceneBuilder{}, .drawn = true, .language = language.language});
    Photographer camera(s, language.shotName);
    camera.shoot("first");
    s.click("Slot1");
    camera.shoot("play");
    s.click("SkinButton");
    camera.shoot("customise");
    s.click("SkinButton");
    s.click("PLAY");
    camera.shoot("cover");
    s.frame(12, 0.25f);  // the run's scene
    for (int point = 0; point < 7; ++point) Playing::Score();
    camera.shoot("run");
    Playing::boolStart(true);  // the run ends as the controller ends it
    Playing::mainState(GAME_STATE::GAME_INIT);
    s.engine.loadScene("Main");
    s.frame();
    camera.shoot("after_run");
    EXPECT_TRUE(s.engine.stats().missingGlyphs().empty()) << systemLanguageName(language.language);
  }
}

}  // namespace
}  // namespace quibo
