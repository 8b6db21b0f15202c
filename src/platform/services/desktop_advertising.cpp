/*
 * Simulates an ad network in the process, with one worker thread delivering timed events to the
 * ads' handlers. Loading or showing an ad posts an event to a queue ordered by due time; the
 * worker takes it out, updates the ad's state and runs the handler. The frame loop counts down the
 * single card on screen through update(), which posts the closing events. Service, worker and ads
 * share one state object, so an ad may outlive the service.
 */
#include "platform/services/desktop_advertising.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>

namespace quibo {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

std::optional<AdsMode> parseAdsMode(std::string_view name) {
  if (name == "house") return AdsMode::House;
  if (name == "off") return AdsMode::Off;
  if (name == "fail") return AdsMode::Fail;
  return std::nullopt;
}

/// Lock order: `delivery` before `mutex`. The worker holds `delivery` while a handler runs, and an
/// ad's destructor takes it before removing the ad, which is what makes it wait for a running
/// handler. It is recursive so that a handler may destroy its own ad.
struct DesktopAdvertising::Shared {
  struct AdState {
    AdHandlers handlers;
    bool loading = false;
    bool ready = false;
    AdType type = AdType::Automatic;
  };
  struct Event {
    std::uint64_t ad = 0;
    AdEvent kind = AdEvent::Loaded;
  };

  explicit Shared(Settings s) : settings(s) {}

  const Settings settings;
  std::recursive_mutex delivery;
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  std::function<void(AdType)> recordShown;  // into the service's report; empty once it is gone
  std::map<std::uint64_t, AdState> ads;
  std::uint64_t nextId = 1;
  std::multimap<Clock::time_point, Event> queue;  // equal times keep their order
  struct ShownCard {
    std::uint64_t ad = 0;
    AdCard card;
  };
  std::optional<ShownCard> card;

  /// Caller holds `mutex`.
  void post(std::uint64_t ad, AdEvent kind, Clock::duration delay = {}) {
    // The worker may be sleeping towards a later event, so it is woken to look at the front of the
    // queue again.
    queue.emplace(Clock::now() + delay, Event{ad, kind});
    wake.notify_all();
  }

  void run() {
    std::unique_lock lock(mutex);
    while (!stopping) {
      if (queue.empty()) {
        wake.wait(lock);
        continue;
      }
      const auto first = queue.begin();
      // A copy: the event may be removed while the lock is released in the wait.
      const Clock::time_point due = first->first;
      if (Clock::now() < due) {
        wake.wait_until(lock, due);
        // Starts over instead of delivering, as an earlier event may have been posted meanwhile,
        // or this one removed with its ad.
        continue;
      }
      const Event event = first->second;
      queue.erase(first);
      // Released because deliver() takes `delivery` first and then `mutex` again.
      lock.unlock();
      deliver(event);
      lock.lock();
    }
  }

  void deliver(const Event& event) {
    std::lock_guard deliveryLock(delivery);
    std::function<void()> handler;
    {
      std::lock_guard lock(mutex);
      const auto it = ads.find(event.ad);
      if (stopping || it == ads.end()) return;
      if (event.kind == AdEvent::Loaded || event.kind == AdEvent::LoadFailed) {
        it->second.loading = false;
        it->second.ready = event.kind == AdEvent::Loaded;
      }
      // Copied so that the handler runs without `mutex`, which load() takes, and survives the
      // handler destroying its own ad.
      handler = it->second.handlers.of(event.kind);
    }
    if (handler) handler();
  }
};

namespace {

class DesktopAd : public Ad {
 public:
  DesktopAd(std::shared_ptr<DesktopAdvertising::Shared> shared, std::uint64_t id) : shared_(std::move(shared)), id_(id) {}

  ~DesktopAd() override {
    std::lock_guard deliveryLock(shared_->delivery);
    std::lock_guard lock(shared_->mutex);
    shared_->ads.erase(id_);
    std::erase_if(shared_->queue, [this](const auto& entry) { return entry.second.ad == id_; });
    if (shared_->card && shared_->card->ad == id_) shared_->card.reset();
  }

  void subscribe(AdHandlers handlers) override {
    std::lock_guard lock(shared_->mutex);
    shared_->ads[id_].handlers = std::move(handlers);
  }

  void load(AdType type) override {
    std::lock_guard lock(shared_->mutex);
    auto& ad = shared_->ads[id_];
    // With ads off nothing is posted, so neither a loaded nor a load-failed event follows.
    if (shared_->settings.mode == AdsMode::Off || ad.loading || ad.ready) return;
    ad.loading = true;
    ad.type = type;
    shared_->post(id_, shared_->settings.mode == AdsMode::Fail ? AdEvent::LoadFailed : AdEvent::Loaded,
                  shared_->settings.loadDelay);
  }

  bool isReady() const override {
    std::lock_guard lock(shared_->mutex);
    const auto it = shared_->ads.find(id_);
    return it != shared_->ads.end() && it->second.ready;
  }

  void show() override {
    std::lock_guard lock(shared_->mutex);
    auto& ad = shared_->ads[id_];
    // One card at a time across all ads: a second ad stays ready until the first card is gone. An
    // empty `recordShown` means the service is being or has been destroyed.
    if (!ad.ready || shared_->card || !shared_->recordShown) return;
    // Cleared on showing, so the next load may start while this ad's card is still up.
    ad.ready = false;
    const bool rewarded = ad.type == AdType::RewardedVideo;
    shared_->card = DesktopAdvertising::Shared::ShownCard{
        id_, AdCard{ad.type, rewarded ? shared_->settings.rewardedSeconds : shared_->settings.interstitialSeconds}};
    shared_->recordShown(ad.type);
    shared_->post(id_, AdEvent::Shown);
  }

 private:
  std::shared_ptr<DesktopAdvertising::Shared> shared_;
  std::uint64_t id_;
};

}  // namespace

DesktopAdvertising::DesktopAdvertising(Settings settings)
    : shared_(std::make_shared<Shared>(settings)) {
  shared_->recordShown = [this](AdType type) { recordShown(type); };
  worker_ = std::thread([shared = shared_] { shared->run(); });
}

DesktopAdvertising::~DesktopAdvertising() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
    // Ads that outlive the service keep the shared state, and this callback holds a pointer to the
    // service.
    shared_->recordShown = nullptr;
    shared_->wake.notify_all();
  }
  worker_.join();
}

std::unique_ptr<Ad> DesktopAdvertising::createAd() {
  std::lock_guard lock(shared_->mutex);
  const std::uint64_t id = shared_->nextId++;
  shared_->ads.emplace(id, Shared::AdState{});
  return std::make_unique<DesktopAd>(shared_, id);
}

void DesktopAdvertising::update(double realSeconds) {
  std::lock_guard lock(shared_->mutex);
  if (!shared_->card) return;
  auto& shown = *shared_->card;
  shown.card.secondsLeft -= realSeconds;
  // With 0.5 seconds left, a frame of 0.6 leaves -0.1 and ends the card. A rewarded video then
  // posts its completion before the close, and the queue keeps that order.
  if (shown.card.secondsLeft > 0.0) return;
  if (shown.card.type == AdType::RewardedVideo) shared_->post(shown.ad, AdEvent::VideoCompleted);
  shared_->post(shown.ad, AdEvent::Closed);
  shared_->card.reset();
}

std::optional<AdCard> DesktopAdvertising::card() const {
  std::lock_guard lock(shared_->mutex);
  if (!shared_->card) return std::nullopt;
  return shared_->card->card;
}

void DesktopAdvertising::closeCard() {
  std::lock_guard lock(shared_->mutex);
  if (!shared_->card) return;
  // Closing early posts no completion event, even for a rewarded video.
  shared_->post(shared_->card->ad, AdEvent::Closed);
  shared_->card.reset();
}

}  // namespace quibo
