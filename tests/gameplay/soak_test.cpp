#include "gameplay/run_bot.h"
#include "gameplay/run_stats.h"
#include "gameplay/run_fixture.h"

namespace quibo::testing {
namespace {

TEST_F(RunTest, BotPlaysRunsToTheirEndAndStartsTheNext) {
  RunBot bot;
  engine.addSystem(bot);
  startRun();
  frame(60 * 20);
  engine.removeSystem(bot);
  EXPECT_GE(engine.stats().counter(stats::kRunsEnded), 2);
  EXPECT_GE(engine.stats().counter(stats::kMaxRunningLevel), 3);
  std::printf("runs %lld ended %lld max %lld taps %d score best %d\n",
              (long long)engine.stats().counter(stats::kRunsStarted), (long long)engine.stats().counter(stats::kRunsEnded),
              (long long)engine.stats().counter(stats::kMaxRunningLevel), bot.tapsMade(), Playing::bestScore());
}

}  // namespace
}  // namespace quibo::testing
