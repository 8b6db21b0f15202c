// The customisation panel: the part selector, the sprite arrows, the colour control, the preview
// and its blink.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "menu_fixture.h"
#include "platform/media/image.h"

namespace quibo {
namespace {

using testing::MenuSession;

Sprite namedSprite(const std::string& name) {
  const std::array<std::uint8_t, 4> white = {255, 255, 255, 255};
  return Sprite(Image::fromRgba(name, 1, 1, white));
}

Color paletteColour(int i) { return {0.1f * static_cast<float>(i), 0.5f, 1.0f - 0.1f * static_cast<float>(i), 1.0f}; }

/// A hub whose library holds `count` sprites of each kind, named "body3", "brick1_0" and so on, and
/// whose palette has eight distinct colours.
void addHub(Engine& engine) {
  auto& hub = engine.createObject("SoundManager").addComponent<SoundManager>();
  for (int i = 0; i < 8; ++i) hub.colorArray[static_cast<std::size_t>(i)] = paletteColour(i);
}

void fillLibrary(int count) {
  SoundManager& hub = *SoundManager::Instance();
  const auto fill = [&](std::vector<Sprite>& list, const std::string& stem) {
    list.clear();
    for (int i = 0; i < count; ++i) list.push_back(namedSprite(stem + std::to_string(i)));
  };
  fill(hub.ListBodySprite, "body");
  fill(hub.ListEyeSprite, "eye");
  fill(hub.ListMouthSprite, "mouth");
  fill(hub.ListBrick0Sprite, "brick0_");
  fill(hub.ListBrick1Sprite, "brick1_");
  Playing::spriteBodyCount(count);
  Playing::spriteEyeCount(count);
  Playing::spriteMouthCount(count);
  Playing::spriteBrick0Count(count);
  Playing::spriteBrick1Count(count);
}

/// The menu with the customisation panel open.
struct Customising {
  explicit Customising(const std::function<void(PreferenceStore&)>& seed = {}, int count = 5)
      : s({.seed = seed, .extraScene = addHub}) {
    fillLibrary(count);
    s.click("Slot0");
    s.click("SkinButton");
  }
  void selectPart(int part) {
    while (Playing::intWallSelect() != part) s.click("NextPart");
  }
  MenuSession s;
};

TEST(Customisation, PartSelectorCyclesThroughTheFourteenParts) {
  Customising c;
  UI& ui = c.s.ui();
  for (int press = 1; press <= 13; ++press) {
    c.s.click("NextPart");
    EXPECT_EQ(Playing::intWallSelect(), press);
    EXPECT_TRUE(Playing::boolWALL());
    EXPECT_EQ(ui.QuiboBody->color.a, 0.0f);  // the wall stands in for the body
    EXPECT_TRUE(ui.QuiboARRAY[press == 1 ? 1 : 0]->activeSelf());  // one that is not blinking
  }
  Playing::spriteBodyColorIndex(3);
  c.s.click("NextPart");
  EXPECT_EQ(Playing::intWallSelect(), 0);
  EXPECT_FALSE(Playing::boolWALL());
  EXPECT_EQ(ui.QuiboBody->color, paletteColour(3));
  for (GameObject* brick : ui.QuiboARRAY) EXPECT_FALSE(brick->activeSelf());
  EXPECT_EQ(c.s.engine.stats().sounds().at("select"), 14);
}

TEST(Customisation, BricksStepThroughTheirOwnKindAndStoreTheirKey) {
  Customising c;
  c.selectPart(3);  // brick 2: the second kind
  c.s.click("NextSprite");
  EXPECT_EQ(Playing::spriteBrick1Index()[2], 1);
  EXPECT_EQ(Playing::spriteBrick0Index()[2], 0);
  EXPECT_EQ(c.s.ui().QuiboBrick[2]->sprite.name(), "brick1_1");
  EXPECT_EQ(c.s.stored("QuiboBrick2"), 1);
  c.selectPart(4);  // brick 3: the first kind
  c.s.click("PrevSprite");
  EXPECT_EQ(Playing::spriteBrick0Index()[3], 4);
  EXPECT_EQ(c.s.ui().QuiboBrick[3]->sprite.name(), "brick0_4");
  EXPECT_EQ(c.s.stored("QuiboBrick3"), 4);
}

TEST(Customisation, ArrowsWrapAndBringAnyStoredIndexIntoTheList) {
  struct Case {
    int stored;
    bool next;
    int expected;
  };
  for (const Case k : {Case{4, true, 0}, Case{0, false, 4}, Case{2, true, 3}, Case{9, true, 0}, Case{9, false, 4},
                       Case{-3, true, 0}, Case{-3, false, 4}}) {
    Customising c([&](PreferenceStore& p) { p.setInt("spriteBodyIndex", k.stored); });
    c.s.click(k.next ? "NextSprite" : "PrevSprite");
    EXPECT_EQ(Playing::spriteBodyIndex(), k.expected) << k.stored << (k.next ? " next" : " previous");
    EXPECT_EQ(c.s.ui().QuiboBody->sprite.name(), "body" + std::to_string(k.expected));
    EXPECT_EQ(c.s.stored("spriteBodyIndex"), k.expected);
  }
}

TEST(Customisation, ArrowsDoNothingForAnEmptyList) {
  Customising c({}, 0);
  const Sprite before = c.s.ui().QuiboBody->sprite;
  c.s.click("NextSprite");
  EXPECT_EQ(Playing::spriteBodyIndex(), 0);
  EXPECT_EQ(c.s.ui().QuiboBody->sprite, before);
  EXPECT_EQ(c.s.stored("spriteBodyIndex"), -999);
}

TEST(Customisation, ColourControlTintsTheSelectedPartAndStoresIt) {
  Customising c([](PreferenceStore& p) {
    p.setInt("spriteBodyColorIndex", 7);
    p.setInt("spriteEyeLColorIndex", -5);  // outside the palette: the next press starts it again
  });
  c.s.click("NextColor");
  EXPECT_EQ(Playing::spriteBodyColorIndex(), 0);
  EXPECT_EQ(c.s.ui().QuiboBody->color, paletteColour(0));
  EXPECT_EQ(c.s.stored("spriteBodyColorIndex"), 0);

  c.selectPart(11);
  c.s.click("NextColor");
  EXPECT_EQ(Playing::spriteEyeLColorIndex(), 0);
  EXPECT_EQ(c.s.ui().QuiboEye[0]->color, paletteColour(0));
  c.s.click("NextColor");
  EXPECT_EQ(Playing::spriteEyeLColorIndex(), 1);
  EXPECT_EQ(c.s.stored("spriteEyeLColorIndex"), 1);
  EXPECT_EQ(Playing::spriteBodyColorIndex(), 0);

  c.selectPart(10);  // brick 9
  c.s.click("NextColor");
  EXPECT_EQ(Playing::spriteBrickColorIndex()[9], 1);
  EXPECT_EQ(c.s.ui().QuiboBrick[9]->color, paletteColour(1));
  EXPECT_EQ(c.s.stored("spriteBrickColorIndex9"), 1);
}

TEST(Customisation, PreviewDrawsTheStoredSkinAndSkipsWhatLiesOutside) {
  MenuSession s({.seed =
                     [](PreferenceStore& p) {
                       p.setInt("spriteBodyIndex", 2);
                       p.setInt("spriteEyeRIndex", 40);       // beyond the list
                       p.setInt("spriteMouthColorIndex", 8);  // beyond the palette
                       p.setInt("spriteBodyColorIndex", 5);
                       p.setInt("QuiboBrick7", 3);
                     },
                 .extraScene = addHub});
  fillLibrary(5);
  UI& ui = s.ui();
  const Sprite eyeBefore = ui.QuiboEye[1]->sprite;
  const Color mouthBefore = ui.QuiboMouth->color;
  s.click("Slot0");
  s.click("SkinButton");
  EXPECT_EQ(ui.QuiboBody->sprite.name(), "body2");
  EXPECT_EQ(ui.QuiboBody->color, paletteColour(5));
  EXPECT_EQ(ui.QuiboEye[0]->sprite.name(), "eye0");
  EXPECT_EQ(ui.QuiboEye[1]->sprite, eyeBefore);
  EXPECT_EQ(ui.QuiboMouth->color, mouthBefore);
  EXPECT_EQ(ui.QuiboBrick[7]->sprite.name(), "brick1_3");
  EXPECT_EQ(ui.QuiboBrick[6]->sprite.name(), "brick0_0");
}

// The selected part blinks hidden for 3 physics ticks in every 12, over the marker that stands behind
// the part being changed.
TEST(Customisation, SelectedPartBlinksHiddenThreeTicksInTwelveOverItsMarker) {
  Customising c;
  c.selectPart(11);
  GameObject& eye = *c.s.ui().QuiboEYE[0];
  c.s.frame(50);  // the selection itself shows the part, whatever the countdown
  EXPECT_EQ(c.s.object("PartMarker").localPosition().x, eye.localPosition().x);
  EXPECT_EQ(c.s.object("PartMarker").localPosition().y, eye.localPosition().y);
  // The blink counts physics ticks: at 1.2 times the speed each tick holds one fixed step.
  c.s.engine.time().setTimeScale(1.2f);
  c.s.frame(1, 1.0f / 60.0f);
  std::string pattern;
  for (int step = 0; step < 60; ++step) {
    c.s.frame(1, 1.0f / 60.0f);
    pattern += eye.activeSelf() ? '+' : '-';
  }
  // Every whole run: hidden for 3 ticks, shown for 9.
  std::vector<std::string> runs;
  for (char mark : pattern) {
    if (runs.empty() || runs.back().front() != mark) runs.emplace_back();
    runs.back() += mark;
  }
  ASSERT_GE(runs.size(), 8u) << pattern;
  for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
    EXPECT_EQ(runs[i].size(), runs[i].front() == '-' ? 3u : 9u) << pattern;
  }
  c.s.click("NextPart");  // the eye is shown again when another part is selected
  EXPECT_TRUE(eye.activeSelf());
}

}  // namespace
}  // namespace quibo
