/*
 * Checks the engine's clock, the tasks and timed calls that run on it, and the random source.
 * Frames are advanced by hand with chosen lengths, so the expected numbers of ticks and fixed
 * steps can be worked out exactly. The timing tests share a helper that loads a scene of one
 * object, to which each adds a component that counts its ticks or logs its progress.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/engine/random.h"

namespace quibo {
namespace {

using testing::runFrames;

struct Counter : Component {
  int physics = 0;
  int frames = 0;
  float lastDelta = 0.0f;
  void physicsTick() override {
    ++physics;
    // Read inside the fixed step, where deltaTime is the step's 0.02 s and not the tick's 1/60 s.
    lastDelta = engine().time().deltaTime();
  }
  void frameTick() override { ++frames; }
};

// The lambda holds `fill` by value because the engine keeps it after this function returns. `fill`
// runs during loadSceneNow, so pointers it sets are ready once this returns.
Engine& sceneWith(Engine& engine, std::function<void(GameObject&)> fill) {
  engine.registerScene("Main", [fill](Engine& e) { fill(e.createObject("o")); });
  engine.loadSceneNow("Main");
  return engine;
}

TEST(Time, FixedStepsFollowScaledTimeAndCapALongFrame) {
  Engine engine;
  Counter* counter = nullptr;
  sceneWith(engine, [&](GameObject& o) { counter = &o.addComponent<Counter>(); });
  runFrames(engine, 60);  // one second at 60 Hz: fifty steps of 0.02 s
  EXPECT_EQ(counter->physics, 50);
  EXPECT_EQ(counter->frames, 60);
  EXPECT_FLOAT_EQ(counter->lastDelta, 0.02f);

  counter->physics = 0;
  counter->frames = 0;
  engine.runFrame(5.0f);  // a stall: the catch-up is capped, and the rest of the stall dropped
  EXPECT_EQ(counter->frames, Time::kMaxTicksPerFrame);
  // Without the cap, 5 s would hold 250 steps of 0.02 s.
  EXPECT_EQ(counter->physics, 6);
  // An ordinary frame after the stall runs one tick. Had the rest of the stall been carried over,
  // more would follow here.
  engine.runFrame(1.0f / 60.0f);
  EXPECT_EQ(counter->frames, Time::kMaxTicksPerFrame + 1);

  counter->physics = 0;
  engine.time().setTimeScale(0.5f);
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);  // from the next frame on
  runFrames(engine, 60);
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.5f);
  EXPECT_FLOAT_EQ(engine.time().deltaTime(), 0.5f / 60.0f);
  // Sixty frames at half speed hold 0.5 s of scaled time, which is 25 steps of 0.02 s.
  EXPECT_EQ(counter->physics, 25);
}

// A second of measured frames at any display rate runs the same sixty ticks, each of exactly 1/60 s.
TEST(Time, EveryDisplayRateRunsSixtyTicksASecond) {
  struct Rate {
    float frameSeconds;
    int frames;
  };
  // Some lengths are rounded as a measured frame would be: 144 frames of 0.0069444 s add up to
  // 0.99999 s and must still give 60 ticks. At 0.05 s a frame holds three ticks; at 1/120 s only
  // every other frame can hold one.
  for (const Rate rate : {Rate{1.0f / 60.0f, 60}, Rate{0.0333333f, 30}, Rate{0.0069444f, 144}, Rate{1.0f / 120.0f, 120},
                          Rate{0.05f, 20}}) {
    Engine engine;
    Counter* counter = nullptr;
    sceneWith(engine, [&](GameObject& o) { counter = &o.addComponent<Counter>(); });
    runFrames(engine, rate.frames, rate.frameSeconds);
    EXPECT_EQ(counter->frames, 60) << rate.frameSeconds;
    EXPECT_EQ(engine.time().tickCount(), 60u) << rate.frameSeconds;
    EXPECT_EQ(engine.time().frameCount(), static_cast<std::uint64_t>(rate.frames));
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime(), 1.0f / 60.0f);
    EXPECT_EQ(counter->physics, 50) << rate.frameSeconds;
  }
}

struct Tasker : Component {
  std::vector<std::string> log;
  bool flag = false;
  Task child() {
    log.push_back("child begins");
    co_await seconds(0.1f);
    log.push_back("child ends");
  }
  // Passes through each kind of wait in turn: one frame, a nested task, then polling a flag the
  // test controls. The 0.01 s poll is shorter than a 1/60 s frame, so a raised flag is noticed
  // within the next frame.
  Task main() {
    log.push_back("begin");
    co_await nextFrame();
    log.push_back("next frame");
    co_await child();
    log.push_back("after child");
    while (!flag) co_await seconds(0.01f);
    log.push_back("flag seen");
  }
  void hello() { log.push_back("hello"); }
};

TEST(Tasks, WaitOnScaledTimeAndNestAndEndWithTheirComponent) {
  Engine engine;
  Tasker* t = nullptr;
  sceneWith(engine, [&](GameObject& o) { t = &o.addComponent<Tasker>(); });
  t->startTask(t->main());
  EXPECT_EQ(t->log, std::vector<std::string>{"begin"});  // ran at once up to its first wait
  runFrames(engine, 1);
  EXPECT_EQ(t->log.back(), "child begins");
  runFrames(engine, 5);  // 0.083 s
  EXPECT_EQ(t->log.back(), "child begins");
  runFrames(engine, 1);  // 0.1 s
  // "child ends" and "after child" fall in the same frame: the outer task resumes as soon as the
  // nested one finishes.
  EXPECT_EQ(t->log.back(), "after child");
  runFrames(engine, 10);
  EXPECT_EQ(t->log.back(), "after child");
  t->flag = true;
  runFrames(engine, 1);
  EXPECT_EQ(t->log.back(), "flag seen");
  EXPECT_EQ(engine.tasks().runningCount(), 0u);

  // Leaves a waiting task and a call due in 1 s behind, so that destroying the object has both to
  // clear away.
  t->startTask(t->main());
  t->invoke(&Tasker::hello, 1.0f);
  WeakRef<GameObject> object = &t->gameObject();
  engine.destroy(*object);
  runFrames(engine, 1);
  EXPECT_FALSE(object);
  EXPECT_EQ(engine.tasks().runningCount(), 0u);
  EXPECT_EQ(engine.timedCalls().pendingCount(), 0u);
}

TEST(Tasks, DeactivatingTheObjectEndsItsTasks) {
  Engine engine;
  Tasker* t = nullptr;
  sceneWith(engine, [&](GameObject& o) { t = &o.addComponent<Tasker>(); });
  t->startTask(t->main());
  t->gameObject().setActive(false);
  // Switching the object back on does not revive the task: the log stays at "begin" after three
  // frames.
  t->gameObject().setActive(true);
  runFrames(engine, 3);
  EXPECT_EQ(t->log, std::vector<std::string>{"begin"});
}

TEST(TimedCalls, RunOnceWhenDueInOrderAndCanBeCancelled) {
  Engine engine;
  Tasker* t = nullptr;
  sceneWith(engine, [&](GameObject& o) { t = &o.addComponent<Tasker>(); });
  // Scheduled in the reverse of their due order, so the log shows that due time decides. Five
  // frames reach 0.083 s and run neither; twelve reach 0.2 s and run both.
  t->scheduleCall([t] { t->log.push_back("second"); }, 0.2f);
  t->scheduleCall([t] { t->log.push_back("first"); }, 0.1f);
  runFrames(engine, 5);
  EXPECT_TRUE(t->log.empty());
  runFrames(engine, 7);
  EXPECT_EQ(t->log, (std::vector<std::string>{"first", "second"}));
  t->invoke(&Tasker::hello, 0.0f);
  // Even a delay of 0 does not run the call on the spot, so it can still be cancelled before the
  // next frame.
  t->cancelInvoke();
  runFrames(engine, 2);
  EXPECT_EQ(t->log.size(), 2u);
  // A time scale of 0 holds scaled time, so due calls wait.
  t->invoke(&Tasker::hello, 0.05f);
  engine.time().setTimeScale(0.0f);
  runFrames(engine, 100);
  EXPECT_EQ(t->log.size(), 2u);
  engine.time().setTimeScale(1.0f);
  // Five frames at full speed make 0.083 s, enough for the 0.05 s call that 100 frames at scale 0
  // did not bring due.
  runFrames(engine, 5);
  EXPECT_EQ(t->log.back(), "hello");
}

TEST(Random, DrawsStayInRangeRepeatWithASeedAndFollowAScript) {
  Random r;
  r.seed(42);
  std::vector<int> first;
  for (int i = 0; i < 200; ++i) {
    // The upper bound is exclusive: -3 to 3 can come up, 4 cannot.
    const int v = r.range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    first.push_back(v);
  }
  r.seed(42);
  for (int v : first) ASSERT_EQ(r.range(-3, 4), v);
  // An empty range gives back its lower bound.
  EXPECT_EQ(r.range(5, 5), 5);
  r.script({38, 0});
  EXPECT_EQ(r.range(0, 10), 38);  // scripted values are returned as they are
  EXPECT_EQ(r.range(0, 10), 0);
  EXPECT_FALSE(r.hasScriptedDraws());
}

}  // namespace
}  // namespace quibo
