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
      {"4 text   ", "line 1: text needs the text typed"},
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

// Text entry turns the keyboard into typing: a field's keys and text arrive as its edits, in order,
// and no other reader sees a press (the back key, the Jump button's tap); a key held when the entry
// began lets go without a press. Off again, keys are keys and typed text is ignored.
TEST(Input, TextEntryTakesTheKeyboardForTheFieldOnly) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.parse("1 compose \u3057\n1 text Zo\u00eb 7\n1 key Backspace\n1 key Return\n2 key Escape\n", error))
      << error;
  Input input;
  input.keyDown("Space");  // held as the field opens
  input.setTextEntry(true);
  input.beginFrame();
  script.feed(1, input);
  using Kind = Input::TextEdit::Kind;
  ASSERT_EQ(input.textEdits().size(), 3u);
  EXPECT_EQ(input.textEdits()[0].kind, Kind::Insert);
  EXPECT_EQ(input.textEdits()[0].text, "Zo\u00eb 7");
  EXPECT_EQ(input.textEdits()[1].kind, Kind::Erase);
  EXPECT_EQ(input.textEdits()[2].kind, Kind::Confirm);
  EXPECT_EQ(input.textComposition(), "") << "committing ends the composition";
  EXPECT_FALSE(input.getKeyDown("Return"));
  input.keyUp("Space");
  EXPECT_FALSE(input.tapped());
  EXPECT_FALSE(input.getKey("Space"));
  input.beginFrame();
  script.feed(2, input);
  EXPECT_EQ(input.textEdits().back().kind, Kind::Cancel);
  EXPECT_FALSE(input.getKeyDown("Escape"));

  input.setTextEntry(false);
  input.beginFrame();
  script.feed(1, input);
  EXPECT_TRUE(input.textEdits().empty());
  EXPECT_TRUE(input.getKeyDown("Return"));
}

}  // namespace
}  // namespace quibo
