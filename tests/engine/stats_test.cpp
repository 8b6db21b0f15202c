#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/duration_quantiles.h"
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
  EXPECT_NEAR(stats.workMsQuantile(0.5), 17.0f, 17.0f * 0.001f);
  EXPECT_FLOAT_EQ(stats.workMsQuantile(0.0), 2.0f);
}

// Intervals past 33 ms are long frames, listed by number; a scene's first frame (the one after the
// frame that loaded it) keeps its time and its work.
TEST(Stats, ListsLongIntervalsAndTimesEachScenesFirstFrame) {
  Stats stats;
  stats.frameInterval(1, 16.6f);
  stats.frameInterval(2, 33.0f);  // just a 30 Hz frame
  stats.frameInterval(3, 50.0f);
  ASSERT_EQ(stats.longIntervals().size(), 1u);
  EXPECT_EQ(stats.longIntervals()[0].frame, 3u);
  EXPECT_EQ(stats.longIntervalCount(), 1u);
  EXPECT_FLOAT_EQ(stats.intervalMsMax(), 50.0f);

  stats.sceneLoaded("Main", 7);
  stats.frameTook(7, 12.0f, 11.0f);
  EXPECT_LT(stats.sceneLoadTimes().back().firstFrameMs, 0.0f);
  stats.frameTook(8, 30.0f, 25.0f);
  stats.frameTook(9, 5.0f, 4.0f);
  EXPECT_FLOAT_EQ(stats.sceneLoadTimes().back().firstFrameMs, 30.0f);
  EXPECT_FLOAT_EQ(stats.sceneLoadTimes().back().firstFrameWorkMs, 25.0f);
}

// A session's frame times are kept in a fixed amount of memory; each quantile stays within 0.1 % of
// the sorted list's element, the smallest and the largest exact.
TEST(Stats, QuantilesOfALongSessionStayWithinATenthOfAPercent) {
  DurationQuantiles quantiles;
  std::vector<float> all;
  std::uint32_t state = 12345;
  for (int i = 0; i < 200000; ++i) {
    state = state * 1664525u + 1013904223u;
    // Mostly quick frames, some slow ones, a zero and a few far past a second.
    const float ms = i == 7 ? 0.0f : i % 5000 == 0 ? 2500.0f : static_cast<float>(state >> 8) / 16777216.0f * (i % 50 ? 4.0f : 60.0f);
    quantiles.record(ms);
    all.push_back(ms);
  }
  std::sort(all.begin(), all.end());
  for (const double q : {0.0, 0.01, 0.5, 0.9, 0.99, 0.999, 1.0}) {
    SCOPED_TRACE(q);
    const float exact = all[static_cast<std::size_t>(std::llround(q * static_cast<double>(all.size() - 1)))];
    EXPECT_NEAR(quantiles.quantile(q), exact, exact * 0.001f + 1e-6f);
  }
  EXPECT_EQ(quantiles.max(), 2500.0f);
  EXPECT_EQ(quantiles.quantile(0.0), 0.0f);
  EXPECT_EQ(DurationQuantiles().quantile(0.5), 0.0f);
}

}  // namespace
}  // namespace quibo
