/*
 * Lets a bot play 40 seconds of game time, 2400 frames, and checks the run counters.
 */
#include "gameplay/run_bot.h"
#include "gameplay/run_stats.h"
#include "gameplay/run_fixture.h"

namespace quibo::testing {
namespace {

TEST_F(RunTest, BotPlaysRunsToTheirEndAndStartsTheNext) {
  RunBot bot;
  engine.addSystem(bot);
  startRun();
  frame(60 * 40);
  // The bot is a local and dies before the fixture's engine.
  engine.removeSystem(bot);
  EXPECT_GE(engine.stats().counter(stats::kRunsEnded), 2);
  EXPECT_GE(engine.stats().counter(stats::kMaxRunningLevel), 3);
  EXPECT_GE(engine.stats().counter(stats::kRunsStarted), engine.stats().counter(stats::kRunsEnded));
}

}  // namespace
}  // namespace quibo::testing
