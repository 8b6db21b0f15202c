// The level chooser: the window of three slots, its arrow, and the choice of a slot's level.
#include <gtest/gtest.h>

#include <vector>

#include "menu_fixture.h"

namespace quibo {
namespace {

using testing::MenuSession;

TEST(LevelChooser, ArrowWalksTheWindowThereAndBackMirroringAtTheEnds) {
  MenuSession s;
  struct Step {
    int window;
    float arrowScale;
  };
  const std::vector<Step> walk = {{1, 1}, {2, 1}, {3, 1}, {4, -1}, {3, -1}, {2, -1}, {1, -1}, {0, 1}, {1, 1}};
  for (const Step& step : walk) {
    s.click("LEVEL");
    EXPECT_EQ(Playing::levelPLAY(), step.window);
    EXPECT_EQ(s.object("LEVEL").localScale().x, step.arrowScale) << "window " << step.window;
    EXPECT_EQ(s.stored("QuiboLevel"), step.window);  // flushed at each press
  }
  EXPECT_EQ(s.ui().txtoptionHARD[0]->text, "NORMAL");
  EXPECT_EQ(s.ui().txtoptionHARD[2]->text, "STAR");
  EXPECT_EQ(s.ui().txtoptionHEALTH[2]->text, "4 Health");
}

TEST(LevelChooser, LastWindowShowsTheStrongestLevels) {
  MenuSession s({.seed = [](PreferenceStore& p) { p.setInt("QuiboLevel", 4); }});
  EXPECT_EQ(s.ui().txtoptionHARD[0]->text, "COMBATANT");
  EXPECT_EQ(s.ui().txtoptionHARD[1]->text, "KNIGHT");
  EXPECT_EQ(s.ui().txtoptionHARD[2]->text, "SUPERMAN");
  // Levels 4 to 6 show their lives as they are added: 5, 10 and 20, not one more.
  EXPECT_EQ(s.ui().txtoptionHEALTH[0]->text, "5 Health");
  EXPECT_EQ(s.ui().txtoptionHEALTH[1]->text, "10 Health");
  EXPECT_EQ(s.ui().txtoptionHEALTH[2]->text, "20 Health");
}

TEST(LevelChooser, WindowStaysWithinTheLevelsWhateverWasStored) {
  struct Case {
    int stored;
    int shown;      // the window the menu comes up with
    int nextPress;  // the window after one arrow press
  };
  for (const Case c : {Case{4, 4, 3}, Case{9, 4, 3}, Case{-3, 0, 1}, Case{0, 0, 1}, Case{3, 3, 4}}) {
    MenuSession s({.seed = [&](PreferenceStore& p) { p.setInt("QuiboLevel", c.stored); }});
    EXPECT_EQ(Playing::levelPLAY(), c.shown) << "stored " << c.stored;
    EXPECT_EQ(s.object("LEVEL").localScale().x, c.shown == 4 ? -1.0f : 1.0f);
    s.click("LEVEL");
    EXPECT_EQ(Playing::levelPLAY(), c.nextPress) << "stored " << c.stored;
  }
}

TEST(LevelChooser, SlotOfAWindowChoosesItsLevel) {
  MenuSession s({.seed = [](PreferenceStore& p) { p.setInt("QuiboLevel", 3); }});
  s.click("Slot2");
  EXPECT_EQ(Playing::runningLevelPLAY(), 5);  // KNIGHT
  EXPECT_TRUE(s.shown("GameOverPanel"));
  EXPECT_FALSE(s.shown("OptionPanel"));
  EXPECT_EQ(s.engine.stats().sounds().at("tap"), 1);
  // Set without a flush; the end of the scene writes it.
  EXPECT_EQ(s.stored("QuiboRunningLevel"), -999);
  s.click("PLAY");
  s.seconds(2.5f);
  EXPECT_EQ(s.stored("QuiboRunningLevel"), 5);
}

TEST(LevelChooser, AfterPlayOnlyTheSilentChoiceAndTheArrowWork) {
  MenuSession s;
  s.click("Slot0");
  s.click("PLAY");
  s.ui().SettingBUY(2);
  EXPECT_EQ(Playing::runningLevelPLAY(), 0);
  s.ui().SelectBUY(2);
  EXPECT_EQ(Playing::runningLevelPLAY(), 2);
  s.ui().SelectLEVEL();
  EXPECT_EQ(Playing::levelPLAY(), 1);
}

}  // namespace
}  // namespace quibo
