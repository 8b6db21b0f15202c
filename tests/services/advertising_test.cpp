/*
 * Tests the local advertising service by moving its time with update() and recording the events
 * its ads deliver. Each test creates an ad, subscribes handlers, loads it, lets the loading time
 * pass and shows it, then compares the events in order. Handlers run on the service's worker
 * thread, not on the test's, so the log they share is locked. The last tests cover destroying an
 * ad while events are queued, and the record of consents.
 */
#include "platform/services/local_advertising.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quibo {
namespace {

using namespace std::chrono_literals;

/// Collects event names from any thread.
class EventLog {
 public:
  // The returned function keeps a pointer to this log, so the log has to outlive the ad. The tests
  // declare it before the ad, which is therefore destroyed first.
  std::function<void()> recorder(std::string name) {
    return [this, name] {
      std::lock_guard lock(mutex_);
      events_.push_back(name);
      threads_.push_back(std::this_thread::get_id());
    };
  }
  AdHandlers handlers() {
    // The functions are matched to the handler fields by position, so this order has to follow the
    // order of the fields in AdHandlers.
    return {recorder("loaded"), recorder("loadFailed"), recorder("shown"), recorder("closed"),
            recorder("videoCompleted")};
  }
  std::vector<std::string> now() {
    std::lock_guard lock(mutex_);
    return events_;
  }
  // An empty log answers true, so this proves something only after events have been seen.
  bool allOffThread(std::thread::id main) {
    std::lock_guard lock(mutex_);
    for (auto id : threads_)
      if (id == main) return false;
    return true;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> events_;
  std::vector<std::thread::id> threads_;
};

// The durations are in the seconds given to update(), so a five second video takes no real time.
// Tests rely on these numbers: 0.5 to load, 5 for a rewarded video, 3 for an interstitial.
LocalAdvertising::Settings fast(AdsMode mode = AdsMode::House) {
  LocalAdvertising::Settings settings;
  settings.mode = mode;
  settings.loadSeconds = 0.5;
  settings.rewardedSeconds = 5.0;
  settings.interstitialSeconds = 3.0;
  return settings;
}

using Events = std::vector<std::string>;

TEST(LocalAdvertising, RewardedVideoLoadsInTimeAndPaysAtTheEndOfItsCountdown) {
  LocalAdvertising service(fast());
  EventLog log;
  auto ad = service.createAd();
  ad->subscribe(log.handlers());
  ad->load(AdType::RewardedVideo);
  // 0.4 of the 0.5 seconds have passed, so nothing may have happened yet; the next 0.1 completes
  // the load.
  service.update(0.4);
  EXPECT_FALSE(ad->isReady());
  EXPECT_TRUE(log.now().empty());
  service.update(0.1);
  EXPECT_TRUE(ad->isReady());
  EXPECT_EQ(log.now(), Events{"loaded"}) << "delivered by the time update() returns";

  ad->show();
  // Showing uses up the loaded ad: another one needs a new load.
  EXPECT_FALSE(ad->isReady());
  ASSERT_TRUE(service.card());
  EXPECT_EQ(service.card()->type, AdType::RewardedVideo);
  // Four of the five seconds leave 1.0 on the card. The last second ends the video, which reports
  // its completion before it closes.
  service.update(4.0);
  EXPECT_DOUBLE_EQ(service.card()->secondsLeft, 1.0);
  service.update(1.0);
  EXPECT_FALSE(service.card());
  EXPECT_EQ(log.now(), (Events{"loaded", "shown", "videoCompleted", "closed"}));
  EXPECT_TRUE(log.allOffThread(std::this_thread::get_id())) << "events come on the worker thread";
  EXPECT_EQ(service.adsShown(), std::vector<AdType>{AdType::RewardedVideo});
}

TEST(LocalAdvertising, RewardedVideoClosedEarlyEarnsNothing) {
  LocalAdvertising service(fast());
  EventLog log;
  auto ad = service.createAd();
  ad->subscribe(log.handlers());
  ad->load(AdType::RewardedVideo);
  service.update(0.5);
  ad->show();
  service.update(2.0);
  service.closeCard();
  // The video was closed after 2 of its 5 seconds. Letting far more time pass shows that the
  // countdown ended with the card and pays nothing later.
  service.update(10.0);
  EXPECT_EQ(log.now(), (Events{"loaded", "shown", "closed"}));
}

TEST(LocalAdvertising, InterstitialClosesByItselfAndTheClosedHandlerCanReload) {
  LocalAdvertising service(fast());
  EventLog log;
  auto ad = service.createAd();
  // The handler belongs to the ad it reloads, so it holds a plain pointer; the service runs no
  // handler of an ad once that ad is destroyed.
  Ad* raw = ad.get();
  AdHandlers handlers = log.handlers();
  auto closed = handlers.closed;
  handlers.closed = [closed, raw] {
    closed();
    raw->load(AdType::Automatic);  // as the hub does, from the worker thread
  };
  ad->subscribe(handlers);
  ad->load(AdType::Automatic);
  service.update(0.5);
  ad->show();
  ad->show();  // already on screen: ignored
  service.update(3.0);
  EXPECT_EQ(log.now(), (Events{"loaded", "shown", "closed"}));
  // The load asked for by the closed handler has its own 0.5 seconds to wait, so the ad becomes
  // ready only after the next update.
  EXPECT_FALSE(ad->isReady());
  service.update(0.5);
  EXPECT_TRUE(ad->isReady());
  EXPECT_EQ(log.now().back(), "loaded");
  EXPECT_EQ(service.adsShown(), std::vector<AdType>{AdType::Automatic});
}

TEST(LocalAdvertising, ShowWithoutALoadedAdDoesNothing) {
  LocalAdvertising service(fast());
  EventLog log;
  auto ad = service.createAd();
  ad->subscribe(log.handlers());
  ad->show();
  service.update(1.0);
  EXPECT_FALSE(service.card());
  EXPECT_TRUE(log.now().empty());
  EXPECT_TRUE(service.adsShown().empty());
}

TEST(LocalAdvertising, FailAndOffModesNeverMakeAnAdReady) {
  LocalAdvertising failing(fast(AdsMode::Fail));
  LocalAdvertising off(fast(AdsMode::Off));
  EventLog failLog, offLog;
  auto a = failing.createAd();
  auto b = off.createAd();
  a->subscribe(failLog.handlers());
  b->subscribe(offLog.handlers());
  a->load(AdType::RewardedVideo);
  b->load(AdType::RewardedVideo);
  // Ten times the loading time passes in both modes. Failing reports the failure once, while off
  // reports nothing at all.
  failing.update(5.0);
  off.update(5.0);
  EXPECT_EQ(failLog.now(), Events{"loadFailed"});
  EXPECT_TRUE(offLog.now().empty());
  EXPECT_FALSE(a->isReady());
  EXPECT_FALSE(b->isReady());
}

TEST(LocalAdvertising, NoHandlerRunsOnceItsAdIsDestroyed) {
  LocalAdvertising service(fast());
  // The handlers set and read these from the worker thread while the test does the same from its
  // own.
  std::atomic<bool> started{false}, finished{false}, otherGone{false};
  std::atomic<int> lateCalls{0};
  auto slow = service.createAd();
  auto other = service.createAd();
  slow->subscribe({.shown = [&] {
    started = true;
    std::this_thread::sleep_for(100ms);
    finished = true;
  }});
  // Counts only calls made after `other` is gone. An event delivered before that is allowed, so it
  // is not counted.
  const auto late = [&] {
    if (otherGone) ++lateCalls;
  };
  other->subscribe({.shown = late, .closed = late});
  slow->load(AdType::Automatic);
  other->load(AdType::Automatic);
  service.update(0.5);
  slow->show();  // delivered at once, without waiting for an update
  // The limit turns a handler that never starts into a failed test instead of an endless wait.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!started && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_TRUE(started);
  service.closeCard();  // queues slow's closed event behind the running handler
  other->show();        // queues other's shown event too
  other.reset();        // waits for the worker, busy with slow's handler
  // Set only after reset() has returned: set earlier, it would count calls that were still
  // permitted.
  otherGone = true;
  EXPECT_TRUE(finished) << "a running handler is waited for";
  slow.reset();
  // Gives events left in the queue another chance to be delivered, which would show up in
  // lateCalls.
  service.update(1.0);
  EXPECT_EQ(lateCalls, 0) << "the owner of a handler may be gone once its ad is destroyed";
}

TEST(LocalAdvertising, ConsentIsRecordedAndNoAdIsShownUnasked) {
  LocalAdvertising service(fast());
  service.recordConsent({"pas", false, 1'700'000'000'000});
  EXPECT_TRUE(service.adsShown().empty());
  ASSERT_EQ(service.consents().size(), 1u);
  EXPECT_EQ(service.consents()[0].type, "pas");
  EXPECT_FALSE(service.consents()[0].consented);
  EXPECT_EQ(service.consents()[0].decidedAtMs, 1'700'000'000'000);
}

}  // namespace
}  // namespace quibo
