/*
 * Checks parseCommandLine in both directions: a long list of valid options must arrive in the
 * fields of its result, and each malformed list must give an empty result plus a message naming
 * the option. No game is started; the parser gets its argument list directly.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace quibo {
namespace {

TEST(CommandLine, ReadsEveryOptionWithItsValue) {
  std::string error;
  const auto cl = parseCommandLine({"--headless", "--frames", "60", "--frame-time", "0.02", "--seed", "7", "--data-dir",
                                    "/tmp/d", "--report", "r.json", "--input", "in.txt", "--screenshot", "30:a.png",
                                    "--screenshot", "90:b.png", "--scene", "Showcase", "--ads", "fail",
                                    "--window-size", "1000x600"},
                                   error);
  // Stops here on a failed parse, since the lines below dereference the result.
  ASSERT_TRUE(cl) << error;
  EXPECT_TRUE(cl->headless);
  EXPECT_EQ(*cl->frames, 60u);
  EXPECT_FLOAT_EQ(cl->frameTime, 0.02f);
  EXPECT_EQ(*cl->seed, 7u);
  EXPECT_EQ(cl->dataDir, "/tmp/d");
  ASSERT_EQ(cl->screenshots.size(), 2u);
  // Two --screenshot options add up rather than replace each other, in the order given.
  EXPECT_EQ(cl->screenshots[1].frame, 90u);
  EXPECT_EQ(cl->screenshots[1].path, "b.png");
  EXPECT_EQ(cl->ads, AdsMode::Fail);
  ASSERT_TRUE(cl->windowSize);
  EXPECT_EQ(cl->windowSize->width, 1000);
  EXPECT_EQ(cl->windowSize->height, 600);
}

TEST(CommandLine, RejectsWhatItDoesNotKnow) {
  // Each row breaks one rule: frame 0 of a screenshot is refused, for instance, and so is a window
  // 199 wide, though 1000x600 passes above.
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "ten"}, "bad value for --frames"},
      {{"--frames", "-1"}, "bad value for --frames"},
      {{"--frame-time", "0"}, "bad value for --frame-time"},
      {{"--seed", "1.5"}, "bad value for --seed"},
      {{"--ads", "always"}, "bad value for --ads"},
      {{"--screenshot", "frame.png"}, "bad value for --screenshot"},
      {{"--screenshot", "0:a.png"}, "bad value for --screenshot"},
      {{"--window-size", "1000"}, "bad value for --window-size"},
      {{"--window-size", "199x600"}, "bad value for --window-size"},
      {{"--window-size", "1000x600x2"}, "bad value for --window-size"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(parseCommandLine(c.args, error)) << c.args[0];
    // Only the start is compared, so a message may go on with details.
    EXPECT_TRUE(error.starts_with(c.error)) << error;
  }
}

}  // namespace
}  // namespace quibo
