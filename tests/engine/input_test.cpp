#include <gtest/gtest.h>

#include "platform/engine/input.h"
#include "platform/engine/input_script.h"

namespace quibo {
namespace {

TEST(InputScript, FeedsEachFrameItsEvents) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.parse("# a session\n3 tap\n\n3 click PLAY\n  10 key Escape  \n", error)) << error;
  EXPECT_EQ(script.eventCount(), 3u);
  EXPECT_EQ(script.lastFrame(), 10u);
  Input input;
  input.beginFrame();
  script.feed(3, input);
  EXPECT_TRUE(input.tapped());
  EXPECT_EQ(input.scriptedClicks(), std::vector<std::string>{"PLAY"});
  input.beginFrame();
  script.feed(10, input);
  EXPECT_TRUE(input.getKeyDown("Escape"));
  EXPECT_FALSE(input.tapped());
}

TEST(InputScript, MalformedLinesAreNamed) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"tap", "line 1: the frame must be a whole number"},
      {"1 tap\n0 tap", "line 2: the frame must be a whole number"},
      {"5x tap", "line 1: the frame must be"},
      {"-4 tap", "line 1: the frame must be"},
      {"1 jump", "line 1: unknown event"},
      {"1 click", "line 1: click needs a name"},
      {"\n\n1 key", "line 3: key needs a name"},
      {"2 tap now", "line 1: tap takes no argument"},
  };
  for (const auto& c : cases) {
    InputScript script;
    std::string error;
    EXPECT_FALSE(script.parse(c.text, error)) << c.text;
    EXPECT_TRUE(error.starts_with(c.expected)) << c.text << " gave " << error;
    EXPECT_EQ(script.eventCount(), 0u);
  }
}

TEST(Input, TapsComeFromJumpReleaseMousePressOrTouchBeganUnlessTheUiTookThePress) {
  Input input;
  input.beginFrame();
  input.keyDown("Space");
  EXPECT_FALSE(input.tapped());  // the press alone is not the tap: the release is
  input.beginFrame();
  input.keyUp("Space");
  EXPECT_TRUE(input.tapped());
  input.beginFrame();
  input.mouseButtonDown({10, 10});
  EXPECT_TRUE(input.tapped());
  input.claimPress();
  EXPECT_FALSE(input.tapped());
  input.beginFrame();
  input.touch({1, TouchPhase::Began, {5, 5}});
  EXPECT_TRUE(input.tapped());
  input.beginFrame();  // the same finger held: no new tap
  EXPECT_FALSE(input.tapped());
  EXPECT_EQ(input.touches().size(), 1u);
}

}  // namespace
}  // namespace quibo
