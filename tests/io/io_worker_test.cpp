#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/io_worker.h"

namespace quibo {
namespace {

// Jobs run away from the poster, one at a time in the order posted; completions wait for the
// poster's deliverFinished() and come in the same order.
TEST(IoWorker, RunsJobsInOrderOffTheCallerAndDeliversCompletionsOnlyWhenAsked) {
  IoWorker worker(IoWorker::Mode::Thread);
  const auto caller = std::this_thread::get_id();
  std::vector<int> ran;  // the worker's alone until drain()
  std::atomic<bool> onCaller{false};
  std::vector<int> delivered;
  for (int i = 0; i < 50; ++i)
    worker.post(
        [&, i] {
          if (std::this_thread::get_id() == caller) onCaller = true;
          ran.push_back(i);
          return i % 2 == 0;
        },
        [&delivered, i](bool even) { delivered.push_back(even ? i : -i); });
  worker.drain();
  EXPECT_FALSE(onCaller);
  ASSERT_EQ(ran.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
  EXPECT_TRUE(delivered.empty());
  worker.deliverFinished();
  ASSERT_EQ(delivered.size(), 50u);
  EXPECT_EQ(delivered[0], 0);
  EXPECT_EQ(delivered[3], -3);
  EXPECT_EQ(delivered[49], -49);
}

// Jobs posted ahead run before the ordinary jobs still queued, in the order they were posted ahead:
// the preferences' writes never wait behind the cache's.
TEST(IoWorker, JobsPostedAheadRunBeforeTheQueuedOnesInTheirOwnOrder) {
  IoWorker worker(IoWorker::Mode::Thread);
  std::mutex gate;
  std::unique_lock hold(gate);
  std::vector<std::string> ran;  // the worker's alone until drain()
  worker.post([&] { std::lock_guard wait(gate); });  // keeps the worker busy while the rest is queued
  worker.post([&] { ran.push_back("cache 1"); });
  worker.post([&] { ran.push_back("cache 2"); });
  worker.postAhead([&] { ran.push_back("prefs 1"); });
  worker.postAhead([&] { ran.push_back("prefs 2"); });
  hold.unlock();
  worker.drain();
  EXPECT_EQ(ran, (std::vector<std::string>{"prefs 1", "prefs 2", "cache 1", "cache 2"}));
}

TEST(IoWorker, ASynchronousWorkerRunsEachJobAndItsCompletionBeforePostReturns) {
  IoWorker worker(IoWorker::Mode::Synchronous);
  int ran = 0;
  bool result = false;
  worker.post([&] { ++ran; });
  worker.post([&] { return ++ran == 2; }, [&](bool r) { result = r; });
  EXPECT_EQ(ran, 2);
  EXPECT_TRUE(result);
}

// Nothing acknowledged is lost: a worker that goes runs every job still queued.
TEST(IoWorker, GoingRunsEveryQueuedJobAndDropsUndeliveredCompletions) {
  std::atomic<int> ran{0};
  int delivered = 0;
  {
    IoWorker worker(IoWorker::Mode::Thread);
    worker.post([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    for (int i = 0; i < 10; ++i) worker.post([&] { ++ran; return true; }, [&](bool) { ++delivered; });
  }
  EXPECT_EQ(ran, 10);
  EXPECT_EQ(delivered, 0);
}

}  // namespace
}  // namespace quibo
