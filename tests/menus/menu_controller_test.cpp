// The menu controller's situations, the start of a run, the running score and the switches.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "platform/media/text_contrast.h"
#include "platform/media/ui_image.h"
#include "scenes/menu_focus.h"

namespace quibo {
namespace {

using testing::MenuSession;

TEST(MenuController, FirstMenuOnAnEmptyStore) {
  MenuSession s;
  EXPECT_TRUE(s.shown("OptionPanel"));
  EXPECT_TRUE(s.shown("ADSButton"));
  EXPECT_FALSE(s.shown("GameOverPanel"));
  EXPECT_FALSE(s.shown("REPLAY"));
  EXPECT_FALSE(s.shown("VOTE"));
  EXPECT_FALSE(s.shown("hidenGround"));
  EXPECT_FALSE(Playing::boolInit());
  // The switches keep the scene's colours; the slots show the first window with their lives.
  EXPECT_EQ(s.ui().imgSOUND->color.a, 1.0f);
  EXPECT_EQ(s.ui().imgMUSIC->color.a, 1.0f);
  const char* names[] = {"EASY", "NORMAL", "HARD"};
  const char* lives[] = {"1 Health", "2 Health", "3 Health"};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(s.ui().txtoptionHARD[k]->text, names[k]);
    EXPECT_EQ(s.ui().txtoptionHEALTH[k]->text, lives[k]);
  }
  EXPECT_EQ(s.ui().txtAdsButton->text, "+1 Health");
  EXPECT_EQ(s.ui().txtAdsView->text, "");
  EXPECT_EQ(s.ui().txtTAP->text, "TAP TO PLAY");
  EXPECT_EQ(s.ui().txtScore->text, "MY SCORE: 0");
}

TEST(MenuController, EscapeGoesOneScreenBackAndQuitsFromTheLevelChooser) {
  MenuSession s;
  s.click("Slot0");
  ASSERT_TRUE(s.shown("GameOverPanel"));
  s.click("SkinButton");
  ASSERT_TRUE(s.shown("SettingPanel"));
  s.key("Escape");
  EXPECT_TRUE(s.shown("GameOverPanel"));
  EXPECT_FALSE(s.shown("SettingPanel"));
  s.key("Escape");
  EXPECT_TRUE(s.shown("OptionPanel"));
  EXPECT_FALSE(s.shown("GameOverPanel"));
  EXPECT_FALSE(s.engine.isQuitRequested());
  s.key("Escape");
  EXPECT_TRUE(s.engine.isQuitRequested());
}

TEST(MenuController, EscapeDoesNothingOncePlayIsPressed) {
  MenuSession s;
  s.click("Slot0");
  s.click("PLAY");
  s.key("Escape");
  EXPECT_TRUE(s.shown("GameOverPanel"));
  EXPECT_FALSE(s.engine.isQuitRequested());
}

TEST(MenuController, LanguagesThatNeedItGetTheBuiltInFontAndTheirOwnLivesTexts) {
  {
    MenuSession s({.seed = [](PreferenceStore& p) { p.setInt("QuiboLevel", 4); }, .language = SystemLanguage::Japanese});
    EXPECT_EQ(s.ui().txtoptionHEALTH[2]->text, "体力20");  // its "Health" ends in "+1"
    for (const UiText* label : {s.ui().txtScore, s.ui().txtTAP, s.ui().txtCurrentScore, s.ui().txtoptionHARD[0],
                                s.ui().txtoptionHARD[2]}) {
      EXPECT_EQ(label->font, "Arial.ttf");
    }
    EXPECT_NE(s.ui().txtSkin->font, "Arial.ttf");  // not one of the switched labels
  }
  MenuSession english;
  EXPECT_NE(english.ui().txtTAP->font, "Arial.ttf");
}

TEST(MenuController, PlayPressedTwiceStartsOneRun) {
  MenuSession s;
  s.click("Slot0");
  s.click("PLAY");
  EXPECT_TRUE(s.shown("hidenGround"));
  EXPECT_EQ(s.engine.stats().sounds().at("play"), 1);
  s.seconds(1.0f);
  s.click("PLAY");  // ignored: the run is on its way
  EXPECT_EQ(s.engine.stats().sounds().at("play"), 1);
  s.seconds(1.0f);
  EXPECT_TRUE(Playing::boolStart());  // not yet: 2.23 s from the first press
  EXPECT_TRUE(s.shown("hidenGround"));
  s.seconds(0.5f);
  EXPECT_EQ(Playing::intGamePlays(), 1);
  EXPECT_FALSE(Playing::boolStart());
  EXPECT_EQ(Playing::mainState(), GAME_STATE::GAME_PLAY);
  s.seconds(3.0f);
  EXPECT_EQ(Playing::intGamePlays(), 1);
  // The run's scene: no menu, the running score starts empty.
  EXPECT_FALSE(s.shown("OptionPanel"));
  EXPECT_FALSE(s.shown("Menu"));
  EXPECT_EQ(s.ui().txtCurrentScore->text, "");
}

TEST(MenuController, RunLivesAreTheLevelsPlusTheCollectedOnes) {
  struct Case {
    int level;
    int expected;
  };
  // The free life of the first menu is collected in every case.
  for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 3}, Case{3, 4}, Case{4, 6}, Case{5, 11}, Case{6, 21},
                       Case{7, 1}, Case{-1, 1}}) {
    MenuSession s;
    s.click("ADSButton");
    Playing::runningLevelPLAY(c.level);
    s.click("Slot0");
    Playing::runningLevelPLAY(c.level);  // a stored level, also one outside the table
    s.ui().SettingPLAY();
    EXPECT_EQ(Playing::intHealth(), c.expected) << "level " << c.level;
    EXPECT_EQ(Playing::myScore(), 0);
  }
}

TEST(MenuController, ScoreLabelChangesOncePerPoint) {
  MenuSession s;
  s.click("Slot0");
  s.click("PLAY");
  s.seconds(2.5f);  // the run's scene
  Playing::Score();
  s.frame();
  EXPECT_EQ(s.ui().txtCurrentScore->text, "Score: 1");
  EXPECT_FALSE(Playing::boolScore());
  s.ui().txtCurrentScore->text = "untouched";
  s.frame(5);
  EXPECT_EQ(s.ui().txtCurrentScore->text, "untouched");
  s.ui().SettingGame();  // a run is on: the panels stay as they are
  EXPECT_FALSE(s.object("SettingPanel").activeSelf());
}

TEST(MenuController, SoundSwitchOffAtStartTurnsOnAndIsStored) {
  MenuSession s({.seed = [](PreferenceStore& p) { p.setInt("SOUND", 0); }});
  EXPECT_FLOAT_EQ(s.ui().imgSOUND->color.a, 0.268f);
  EXPECT_EQ(s.ui().imgMUSIC->color.a, 1.0f);
  s.click("SoundSwitch");
  EXPECT_EQ(s.engine.stats().sounds().count("tap"), 0u);  // judged before the switch changed
  EXPECT_TRUE(Playing::boolSOUND());
  EXPECT_EQ(s.ui().imgSOUND->color.a, 1.0f);
  EXPECT_EQ(s.stored("SOUND"), 1);
  s.click("MusicSwitch");
  EXPECT_EQ(s.engine.stats().sounds().at("tap"), 1);
  EXPECT_FALSE(Playing::boolMUSIC());
  EXPECT_FLOAT_EQ(s.ui().imgMUSIC->color.a, 0.268f);
  EXPECT_EQ(s.stored("MUSIC"), 0);
  // Off reads as off by its crossed picture too, not only by the fade.
  s.frame();
  EXPECT_EQ(s.ui().imgMUSIC->sprite.name(), "button_music_off");
  EXPECT_EQ(s.ui().imgSOUND->sprite.name(), "button_sound_on");
}

// The play panel names the chosen level and the lives of its next run, and leads back to the level
// chooser; after a run the replay control has its caption.
TEST(MenuController, PlayPanelShowsTheChosenLevelAndLeadsBack) {
  MenuSession s;
  s.click("Slot1");
  EXPECT_EQ(s.ui().txtChosenLevel->text, "NORMAL");
  EXPECT_EQ(s.ui().txtChosenLives->text, "2 Health");
  s.click("LevelBack");
  EXPECT_TRUE(s.shown("OptionPanel"));
  EXPECT_FALSE(s.shown("GameOverPanel"));
  s.click("Slot2");
  s.click("SkinButton");
  s.click("LevelBack");  // hidden with the play panel: the customisation panel stays
  EXPECT_TRUE(s.shown("SettingPanel"));
  s.click("SkinButton");
  s.click("PLAY");
  s.seconds(2.5f);
  s.endRunToTheMenu();
  EXPECT_EQ(s.ui().txtChosenLevel->text, "HARD");  // the level chosen in an earlier menu
  EXPECT_EQ(s.ui().txtREPLAY->text, "TAP TO PLAY");
}

// The slot texts show the level table's number of lives, not the lives earned: those pop up as "+1"
// and come with the next run.
TEST(MenuController, SlotTextsShowTheTablesNumberOfLivesNotEarnedLives) {
  MenuSession s;
  s.click("ADSButton");  // the first menu's gift
  EXPECT_TRUE(s.shown("LivesPop"));
  EXPECT_EQ(s.ui().txtLivesPop->text, "+1");
  const char* lives[] = {"1 Health", "2 Health", "3 Health"};
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(s.ui().txtoptionHEALTH[k]->text, lives[k]);
  s.click("Slot2");
  EXPECT_EQ(s.ui().txtChosenLives->text, "3 Health");
  s.seconds(1.5f);
  EXPECT_EQ(s.ui().txtLivesPop->color.a, 0.0f);  // faded out
  s.click("PLAY");
  EXPECT_EQ(Playing::intHealth(), 3);  // HARD's 2 spare lives and the earned one
}

TEST(MenuController, PanelsSwitchOnlyInTheMenuAndBeforePlay) {
  MenuSession s;
  s.click("Slot1");
  s.click("SkinButton");
  EXPECT_TRUE(s.shown("SettingPanel"));
  EXPECT_FALSE(s.shown("GameOverPanel"));
  s.click("SkinButton");  // the panel's own close control
  EXPECT_FALSE(s.shown("SettingPanel"));
  EXPECT_TRUE(s.shown("GameOverPanel"));
  s.click("PLAY");
  s.ui().SettingGame();  // presses after play are ignored
  EXPECT_FALSE(s.shown("SettingPanel"));
}

// Keyboard and controller: Tab and the arrows (or the pad) move the focus, Enter (or A) presses; a
// mouse press hides the focus again.
TEST(MenuController, KeysAndAControllerMoveTheFocusAndPress) {
  MenuSession s({.drawn = true});
  const MenuFocus& focus = *s.object("MenuCanvas").getComponent<MenuFocus>();
  const auto focused = [&] { return focus.focused() ? focus.focused()->name() : std::string("none"); };
  EXPECT_FALSE(s.shown("FocusRing"));
  s.key("Tab");
  EXPECT_EQ(focused(), "SoundSwitch");
  EXPECT_TRUE(s.shown("FocusRing"));
  s.key("Right");
  EXPECT_EQ(focused(), "MusicSwitch");
  s.key("Return");
  EXPECT_FALSE(Playing::boolMUSIC());
  s.key("Down");
  EXPECT_EQ(focused(), "Slot0");
  s.key("GamepadRight");
  EXPECT_EQ(focused(), "Slot1");
  s.key("GamepadA");
  EXPECT_TRUE(s.shown("GameOverPanel"));
  EXPECT_EQ(Playing::runningLevelPLAY(), 1);
  s.key("GamepadDown");  // the level chooser is gone: the focus starts again on the first control
  s.key("GamepadDown");
  EXPECT_NE(focused(), "none");
  s.pressAt({5.0f, 955.0f});
  EXPECT_FALSE(s.shown("FocusRing"));
}

// The focus frame is a yellow band over a dark rim that shows on both its sides. Their contrast is 9:1,
// so on any picture at least one of them stands out 3:1 (WCAG's figure for a focus indicator): the
// band's and the rim's contrasts against a background multiply to at least theirs.
TEST(MenuController, TheFocusFrameShowsOnLightAndDarkPicturesAlike) {
  MenuSession s({.drawn = true});
  s.key("Tab");
  s.frame();
  const auto& edges = s.object("FocusRing").children();
  ASSERT_EQ(edges.size(), 8u);
  const auto luminance = [](const Color& c) { return relativeLuminance(c.r, c.g, c.b); };
  for (std::size_t i = 0; i < 4; ++i) {
    const UiImage& rim = *edges[i]->getComponent<UiImage>();
    const UiImage& band = *edges[i + 4]->getComponent<UiImage>();
    EXPECT_GE(contrastRatio(luminance(rim.color), luminance(band.color)), 9.0f) << edges[i]->name();
    EXPECT_GT(rim.size.x, band.size.x) << edges[i]->name();  // the rim shows on both sides of the band
    EXPECT_GT(rim.size.y, band.size.y) << edges[i]->name();
    EXPECT_EQ(edges[i]->localPosition(), edges[i + 4]->localPosition()) << edges[i]->name();
  }
}

// The focus follows the screen: after Enter on a slot the next Tab lands on the new panel's first
// control, a panel that closes hands it back to the control that opened it, and a control that goes
// for another reason hands it to the nearest one of its own group.
TEST(MenuController, TheTabAfterEnterLandsOnTheNewPanelsFirstControl) {
  MenuSession s({.drawn = true});
  const MenuFocus& focus = *s.object("MenuCanvas").getComponent<MenuFocus>();
  const auto focused = [&] { return focus.focused() ? focus.focused()->name() : std::string("none"); };
  const auto focusedIn = [&] { return focus.focused() ? focus.focused()->parent()->name() : std::string("none"); };
  const auto tabTo = [&](const std::string& name, const std::string& parent) {
    for (int i = 0; i < 12 && !(focused() == name && focusedIn() == parent); ++i) s.key("Tab");
    ASSERT_EQ(focused() + " in " + focusedIn(), name + " in " + parent);
  };

  s.key("Tab");
  tabTo("Slot0", "OptionPanel");
  s.key("Return");
  ASSERT_TRUE(s.shown("GameOverPanel"));
  s.key("Tab");
  EXPECT_EQ(focused() + " in " + focusedIn(), "LevelBack in GameOverPanel");
  EXPECT_TRUE(s.shown("FocusRing"));
  EXPECT_TRUE(Playing::boolSOUND());

  tabTo("SkinButton", "GameOverPanel");
  s.key("Return");  // Select Skin
  ASSERT_TRUE(s.shown("SettingPanel"));
  s.key("Tab");
  EXPECT_EQ(focusedIn(), "SettingPanel");
  tabTo("SkinButton", "SettingPanel");
  s.key("Return");  // the customisation panel closes: back to the control that opened it
  ASSERT_TRUE(s.shown("GameOverPanel"));
  s.key("Tab");
  EXPECT_EQ(focused() + " in " + focusedIn(), "SkinButton in GameOverPanel");

  tabTo("LevelBack", "GameOverPanel");
  s.key("Return");  // the play panel closes: back to the slot that opened it
  ASSERT_TRUE(s.shown("OptionPanel"));
  s.key("Tab");
  EXPECT_EQ(focused() + " in " + focusedIn(), "Slot0 in OptionPanel");

  tabTo("ADSButton", "Menu");
  s.key("Return");  // the first menu's gift: the control goes
  ASSERT_FALSE(s.shown("ADSButton"));
  s.key("Tab");
  const auto inFirstMenu = [&] {
    for (const GameObject* o = focus.focused(); o; o = o->parent())
      if (o->name() == "Menu") return true;
    return false;
  };
  EXPECT_TRUE(inFirstMenu()) << focused();  // a control of the same menu

  tabTo("Community", "TopBarRight");
  s.key("Return");
  s.frame(3);
  EXPECT_EQ(s.device->openedUrls(), std::vector<std::string>{Playing::facebook()});
}

}  // namespace
}  // namespace quibo
