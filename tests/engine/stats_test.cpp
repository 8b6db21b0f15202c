#include <gtest/gtest.h>

#include "platform/engine/stats.h"

namespace quibo {
namespace {

// Work is the frame without its wait to be shown: a frame slow only in waiting is not slow. Past
// 16.7 ms of work a frame is slow; the first hundred are kept by number, all are counted.
TEST(Stats, KeepsWorkBesideFrameTimeAndListsTheFirstSlowFrames) {
  Stats stats;
  stats.frameTook(1, 40.0f, 30.0f);  // slow
  stats.frameTook(2, 33.0f, 2.0f);   // waited for the display
  stats.frameTook(3, 16.7f, 16.7f);  // just in time
  for (std::uint64_t frame = 4; frame < 4 + 150; ++frame) stats.frameTook(frame, 20.0f, 17.0f);
  ASSERT_EQ(stats.slowFrames().size(), Stats::kSlowFramesKept);
  EXPECT_EQ(stats.slowFrameCount(), 151u);
  EXPECT_EQ(stats.slowFrames()[0].frame, 1u);
  EXPECT_FLOAT_EQ(stats.slowFrames()[0].workMs, 30.0f);
  EXPECT_EQ(stats.slowFrames()[1].frame, 4u);
  EXPECT_FLOAT_EQ(stats.workMsMax(), 30.0f);
  EXPECT_FLOAT_EQ(stats.frameMsMax(), 40.0f);
  EXPECT_FLOAT_EQ(stats.workMsQuantile(0.5), 17.0f);
  EXPECT_FLOAT_EQ(stats.workMsQuantile(0.0), 2.0f);
}

}  // namespace
}  // namespace quibo
