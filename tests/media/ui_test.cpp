#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media_fixture.h"
#include "platform/media/camera.h"
#include "platform/media/canvas.h"
#include "platform/media/image.h"
#include "platform/media/render_system.h"
#include "platform/media/text_contrast.h"
#include "platform/media/ui_button.h"
#include "platform/media/ui_image.h"
#include "platform/media/ui_text.h"

namespace quibo {
namespace {

using testing::HeadlessMedia;
using testing::pixel;

// A 200 × 400 screen with a 100 × 200 reference canvas: two screen pixels per canvas unit.
struct UiScene {
  HeadlessMedia m{200, 400};
  GameObject& canvasObject = m.engine.createObject("Canvas");
  Canvas& canvas = canvasObject.addComponent<Canvas>();
  std::vector<std::string> clicks;

  UiScene() {
    canvas.referenceResolution = {100.0f, 200.0f};
    m.engine.createObject("Camera").addComponent<Camera>().backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
  }
  GameObject& button(const std::string& name, Vec2 at, Vec2 size, GameObject* parent = nullptr) {
    GameObject& o = m.engine.createObject(name, parent ? parent : &canvasObject);
    o.setLocalPosition(at);
    UiImage& image = o.addComponent<UiImage>();
    image.size = size;
    o.addComponent<UiButton>([this, name] { clicks.push_back(name); });
    return o;
  }
  // Presses at an input position (pixels, origin top left) in one frame; notes whether the frame
  // still saw a gameplay tap.
  void pressAt(Vec2 inputPosition) {
    m.feed.next = [inputPosition](Input& input) { input.mouseButtonDown(inputPosition); };
    m.frame();
    lastTapped = m.engine.input().tapped();
  }
  bool lastTapped = false;
};

TEST(Ui, APressGoesToTheTopmostButtonAndIsNoTap) {
  UiScene s;
  s.button("Under", {0.0f, 0.0f}, {60.0f, 60.0f});
  s.button("Over", {10.0f, 0.0f}, {20.0f, 20.0f});
  // Canvas (10, 0) is screen (100 + 20, 200).
  s.pressAt({120.0f, 200.0f});
  EXPECT_EQ(s.clicks, (std::vector<std::string>{"Over"}));
  EXPECT_FALSE(s.lastTapped);
  s.pressAt({70.0f, 200.0f});  // only under "Under"
  EXPECT_EQ(s.clicks.back(), "Under");
  s.pressAt({10.0f, 10.0f});  // over nothing: a gameplay tap
  EXPECT_EQ(s.clicks.size(), 2u);
  EXPECT_TRUE(s.lastTapped);
}

TEST(Ui, InactiveOrNonInteractableButtonsTakeNothingAndCoversBlockPresses) {
  UiScene s;
  s.button("Hidden", {0.0f, 0.0f}, {40.0f, 40.0f}).setActive(false);
  s.button("Off", {0.0f, 60.0f}, {40.0f, 40.0f}).getComponent<UiButton>()->interactable = false;
  s.pressAt({100.0f, 200.0f});
  s.pressAt({100.0f, 80.0f});
  EXPECT_TRUE(s.clicks.empty());

  // An image drawn over a button keeps the press from it; a label over a button passes it on.
  s.button("Covered", {-30.0f, -60.0f}, {20.0f, 20.0f});
  GameObject& cover = s.m.engine.createObject("Cover", &s.canvasObject);
  cover.setLocalPosition({-30.0f, -60.0f});
  cover.addComponent<UiImage>().size = {30.0f, 30.0f};
  s.pressAt({40.0f, 320.0f});
  EXPECT_TRUE(s.clicks.empty());
  EXPECT_TRUE(s.lastTapped);

  GameObject& labelled = s.button("Labelled", {30.0f, -60.0f}, {30.0f, 30.0f});
  GameObject& caption = s.m.engine.createObject("Caption", &labelled);
  caption.addComponent<UiText>().text = "Go";
  s.pressAt({160.0f, 320.0f});
  EXPECT_EQ(s.clicks, (std::vector<std::string>{"Labelled"}));
}

TEST(Ui, AScriptedClickPressesTheNamedButton) {
  UiScene s;
  s.button("PLAY", {0.0f, 0.0f}, {10.0f, 10.0f});
  s.button("Gone", {0.0f, 0.0f}, {10.0f, 10.0f}).setActive(false);
  s.m.feed.next = [](Input& input) {
    input.scriptedClick("PLAY");
    input.scriptedClick("Gone");
    input.scriptedClick("Nobody");
  };
  s.m.frame();
  EXPECT_EQ(s.clicks, (std::vector<std::string>{"PLAY"}));
  EXPECT_TRUE(s.m.engine.input().isPressClaimed());
}

TEST(Ui, ElementsAreLaidOutByAnchorAndScaledToTheScreen) {
  UiScene s;
  // A red 10 × 10 unit square anchored at the top right corner, moved 5 units in from each edge.
  GameObject& corner = s.m.engine.createObject("Corner", &s.canvasObject);
  corner.setLocalPosition({-10.0f, -10.0f});
  UiImage& image = corner.addComponent<UiImage>();
  image.anchor = {1.0f, 1.0f};
  image.size = {10.0f, 10.0f};
  image.color = {1.0f, 0.0f, 0.0f, 0.5f};
  s.m.frame();
  const auto shot = s.m.shot();
  EXPECT_FLOAT_EQ(s.canvas.scaleFactor(), 2.0f);
  // Centre at canvas (40, 90) → screen (180, 20); 20 px wide; half-transparent red over black.
  EXPECT_NEAR(pixel(*shot, 180, 20).r, 128, 2);
  EXPECT_NEAR(pixel(*shot, 171, 11).r, 128, 2);
  EXPECT_EQ(pixel(*shot, 168, 20).r, 0);
  EXPECT_EQ(pixel(*shot, 180, 32).r, 0);
  const UiRect2 rect = s.canvas.rectOf(corner);
  EXPECT_FLOAT_EQ(rect.centre.x, 40.0f);
  EXPECT_FLOAT_EQ(rect.centre.y, 90.0f);
}

TEST(Ui, TextSitsInItsRectangleByAlignmentInItsColour) {
  UiScene s;
  GameObject& label = s.m.engine.createObject("Label", &s.canvasObject);
  UiText& text = label.addComponent<UiText>();
  text.text = "IIII";
  text.fontSize = 20.0f;
  text.size = {100.0f, 40.0f};
  text.color = {0.0f, 1.0f, 0.0f, 1.0f};
  text.alignment = TextAnchor::MiddleLeft;
  s.m.frame();
  auto inkRange = [&](const Image& shot) {
    int first = -1, last = -1;
    for (int x = 0; x < shot.width(); ++x)
      for (int y = 160; y < 240; ++y)
        if (pixel(shot, x, y).g > 128) {
          if (first < 0) first = x;
          last = x;
        }
    return std::pair{first, last};
  };
  const auto left = inkRange(*s.m.shot());
  ASSERT_GE(left.first, 0);
  EXPECT_LT(left.first, 20);
  EXPECT_EQ(pixel(*s.m.shot(), left.first + 1, 200).r, 0);
  text.alignment = TextAnchor::MiddleRight;
  s.m.frame();
  const auto right = inkRange(*s.m.shot());
  EXPECT_GT(right.second, 180);
  EXPECT_NEAR(right.second - right.first, left.second - left.first, 1);
}

}  // namespace
}  // namespace quibo

namespace quibo {
namespace {

// WCAG 2.1's figures: black on white 21:1, the grey #767676 just passes 4.5:1 on white, #777777 just fails.
TEST(TextContrast, RatiosOfRelativeLuminances) {
  const auto grey = [](int v) {
    const float c = static_cast<float>(v) / 255.0f;
    return relativeLuminance(c, c, c);
  };
  EXPECT_NEAR(contrastRatio(grey(0), grey(255)), 21.0f, 0.01f);
  EXPECT_NEAR(contrastRatio(grey(255), grey(0x76)), 4.54f, 0.01f);
  EXPECT_LT(contrastRatio(grey(0x77), grey(255)), 4.5f);
  EXPECT_FLOAT_EQ(contrastRatio(grey(200), grey(200)), 1.0f);
  EXPECT_NEAR(relativeLuminance(1.0f, 0.0f, 0.0f), 0.2126f, 1e-4f);
}

// Only the pixels under a glyph's body count, not those under its anti-aliased rim nor outside it.
TEST(TextContrast, OnlyPixelsUnderTheGlyphsBodyCount) {
  const auto glyphs = Image::fromRgba("glyphs", 4, 1, std::vector<std::uint8_t>{255, 255, 255, 255, 255, 255, 255, 64,
                                                                                  255, 255, 255, 0, 255, 255, 255, 200});
  const std::vector<std::uint8_t> behind{0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0x77, 0x77, 0x77, 255};
  const Color white{1.0f, 1.0f, 1.0f, 1.0f};
  EXPECT_NEAR(lowestContrastBehind(*glyphs, behind, white), contrastRatio(1.0f, relativeLuminance(0x77 / 255.0f, 0x77 / 255.0f, 0x77 / 255.0f)), 1e-4f);
  EXPECT_EQ(lowestContrastBehind(*glyphs, std::vector<std::uint8_t>(8), white), 0.0f);  // not the glyphs' size
  const auto rimOnly = Image::fromRgba("rim", 1, 1, std::vector<std::uint8_t>{255, 255, 255, 100});
  EXPECT_EQ(lowestContrastBehind(*rimOnly, std::vector<std::uint8_t>{0, 0, 0, 255}, white), 0.0f);
}

// In a drawn frame: a white label on a white picture is judged 1:1; its dark outline lies under the
// glyphs and lifts it far past 4.5:1. A label reaching past the screen is not judged.
TEST(TextContrast, TheFrameJudgesEachLabelAgainstWhatIsDrawnBehindIt) {
  UiScene s;
  s.m.media->renderer().measureContrast(true);
  GameObject& plate = s.m.engine.createObject("Plate", &s.canvasObject);
  UiImage& picture = plate.addComponent<UiImage>();
  picture.size = {100.0f, 200.0f};
  GameObject& label = s.m.engine.createObject("Label", &s.canvasObject);
  UiText& text = label.addComponent<UiText>();
  text.text = "HEHE";
  text.fontSize = 20.0f;
  text.bold = true;
  text.size = {100.0f, 40.0f};
  text.color = {1.0f, 1.0f, 1.0f, 1.0f};
  s.m.frame();
  EXPECT_NEAR(s.m.engine.stats().lowestTextContrast(), 1.0f, 0.01f);
  text.outline = {0.0f, 0.0f, 0.0f, 1.0f};
  s.m.frame();
  EXPECT_GT(s.m.engine.stats().lowestTextContrast(), 15.0f);
  label.setLocalPosition({90.0f, 0.0f});
  s.m.frame();
  EXPECT_EQ(s.m.engine.stats().lowestTextContrast(), 0.0f);
}

}  // namespace
}  // namespace quibo
