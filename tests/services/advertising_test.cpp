#include "platform/services/desktop_advertising.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quibo {
namespace {

using namespace std::chrono_literals;

/// Collects event names from any thread; the test waits for them with a bound.
class EventLog {
 public:
  std::function<void()> recorder(std::string name) {
    return [this, name] {
      std::lock_guard lock(mutex_);
      events_.push_back(name);
      threads_.push_back(std::this_thread::get_id());
      changed_.notify_all();
    };
  }
  AdHandlers handlers() {
    return {recorder("loaded"), recorder("loadFailed"), recorder("shown"), recorder("closed"),
            recorder("videoCompleted")};
  }
  /// Waits at most 5 s until `count` events have come; returns them all.
  std::vector<std::string> waitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, 5s, [&] { return events_.size() >= count; });
    return events_;
  }
  std::vector<std::string> now() {
    std::lock_guard lock(mutex_);
    return events_;
  }
  bool allOffThread(std::thread::id main) {
    std::lock_guard lock(mutex_);
    for (auto id : threads_)
      if (id == main) return false;
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> events_;
  std::vector<std::thread::id> threads_;
};

DesktopAdvertising::Settings fast(AdsMode mode = AdsMode::House) {
  DesktopAdvertising::Settings settings;
  settings.mode = mode;
  settings.loadDelay = 20ms;
  settings.rewardedSeconds = 5.0;
  settings.interstitialSeconds = 3.0;
  return settings;
}

using Events = std::vector<std::string>;

TEST(DesktopAdvertising, RewardedVideoLoadsOnTheWorkerAndPaysAtTheEndOfItsCountdown) {
  DesktopAdvertising service(fast());
  EventLog log;
  auto ad = service.createAd();
  ad->subscribe(log.handlers());
  ad->load(AdType::RewardedVideo);
  EXPECT_FALSE(ad->isReady());
  EXPECT_EQ(log.waitFor(1), Events{"loaded"});
  EXPECT_TRUE(ad->isReady());

  ad->show();
  EXPECT_FALSE(ad->isReady());
  ASSERT_TRUE(service.card());
  EXPECT_EQ(service.card()->type, AdType::RewardedVideo);
  service.update(4.0);
  EXPECT_DOUBLE_EQ(service.card()->secondsLeft, 1.0);
  service.update(1.0);
  EXPECT_FALSE(service.card());
  EXPECT_EQ(log.waitFor(4), (Events{"loaded", "shown", "videoCompleted", "closed"}));
  EXPECT_TRUE(log.allOffThread(std::this_thread::get_id()));
  EXPECT_EQ(service.adsShown(), std::vector<AdType>{AdType::RewardedVideo});
}

TEST(DesktopAdvertising, RewardedVideoClosedEarlyEarnsNothing) {
  DesktopAdvertising service(fast());
  EventLog log;
  auto ad = service.createAd();
  ad->subscribe(log.handlers());
  ad->load(AdType::RewardedVideo);
  log.waitFor(1);
  ad->show();
  service.update(2.0);
  service.closeCard();
  service.update(10.0);
  EXPECT_EQ(log.waitFor(3), (Events{"loaded", "shown", "closed"}));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(log.now().size(), 3u);
}

TEST(DesktopAdvertising, InterstitialClosesByItselfAndTheClosedHandlerCanReload) {
  DesktopAdvertising service(fast());
  EventLog log;
  auto ad = service.createAd();
  Ad* raw = ad.get();
  AdHandlers handlers = log.handlers();
  auto closed = handlers.closed;
  handlers.closed = [closed, raw] {
    closed();
    raw->load(AdType::Automatic);  // as the hub does, from the worker thread
  };
  ad->subscribe(handlers);
  ad->load(AdType::Automatic);
  log.waitFor(1);
  ad->show();
  ad->show();  // already on screen: ignored
  service.update(3.0);
  EXPECT_EQ(log.waitFor(4), (Events{"loaded", "shown", "closed", "loaded"}));
  EXPECT_TRUE(ad->isReady());
  EXPECT_EQ(service.adsShown(), std::vector<AdType>{AdType::Automatic});
}

TEST(DesktopAdvertising, ShowWithoutALoadedAdDoesNothing) {
  DesktopAdvertising service(fast());
  EventLog log;
  auto ad = service.createAd();
  ad->subscribe(log.handlers());
  ad->show();
  EXPECT_FALSE(service.card());
  EXPECT_TRUE(service.adsShown().empty());
}

TEST(DesktopAdvertising, FailAndOffModesNeverMakeAnAdReady) {
  DesktopAdvertising failing(fast(AdsMode::Fail));
  DesktopAdvertising off(fast(AdsMode::Off));
  EventLog failLog, offLog;
  auto a = failing.createAd();
  auto b = off.createAd();
  a->subscribe(failLog.handlers());
  b->subscribe(offLog.handlers());
  a->load(AdType::RewardedVideo);
  b->load(AdType::RewardedVideo);
  EXPECT_EQ(failLog.waitFor(1), Events{"loadFailed"});
  std::this_thread::sleep_for(100ms);  // five load delays
  EXPECT_TRUE(offLog.now().empty());
  EXPECT_FALSE(a->isReady());
  EXPECT_FALSE(b->isReady());
}

TEST(DesktopAdvertising, NoHandlerRunsAfterItsAdIsDestroyed) {
  DesktopAdvertising service(fast());
  std::atomic<int> calls{0};
  auto ad = service.createAd();
  ad->subscribe({.loaded = [&] { ++calls; }});
  ad->load(AdType::Automatic);
  ad.reset();  // before the load completes
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(calls, 0);
}

TEST(DesktopAdvertising, DestroyingAnAdWaitsForItsRunningHandler) {
  DesktopAdvertising service(fast());
  std::atomic<bool> started{false}, finished{false};
  auto ad = service.createAd();
  ad->subscribe({.loaded = [&] {
    started = true;
    std::this_thread::sleep_for(100ms);
    finished = true;
  }});
  ad->load(AdType::Automatic);
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!started && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_TRUE(started);
  ad.reset();
  EXPECT_TRUE(finished) << "the owner of the handler may be gone once the ad is destroyed";
}

TEST(DesktopAdvertising, ConsentAndShownAdsGoToTheReport) {
  DesktopAdvertising service(fast());
  service.recordConsent({"pas", false, 1'700'000'000'000});
  nlohmann::ordered_json report;
  service.addToReport(report);
  EXPECT_EQ(report.dump(), R"({"adsShown":[],"adConsents":[{"type":"pas","consented":false,"decidedAtMs":1700000000000}]})");
}

}  // namespace
}  // namespace quibo
