#include "platform/services/local_advertising.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>

namespace quibo {

std::optional<AdsMode> parseAdsMode(std::string_view name) {
  if (name == "house") return AdsMode::House;
  if (name == "off") return AdsMode::Off;
  if (name == "fail") return AdsMode::Fail;
  return std::nullopt;
}

/// Lock order: `delivery` before `mutex`. The worker holds `delivery` while a handler runs, and an
/// ad's destructor takes it before removing the ad, which is what makes it wait for a running
/// handler. It is recursive so that a handler may destroy its own ad.
struct LocalAdvertising::Shared {
  struct AdState {
    AdHandlers handlers;
    bool ready = false;
    std::optional<double> loadSecondsLeft;  // a load under way
    AdType type = AdType::Automatic;
  };
  struct Event {
    std::uint64_t ad = 0;
    AdEvent kind = AdEvent::Loaded;
  };
  struct ShownCard {
    std::uint64_t ad = 0;
    AdCard card;
  };

  explicit Shared(Settings s) : settings(s) {}

  const Settings settings;
  std::recursive_mutex delivery;
  std::mutex mutex;
  std::condition_variable wake;     // the worker: an event was posted, or stop
  std::condition_variable drained;  // update(): the queue is empty and nothing is being delivered
  bool stopping = false;
  bool delivering = false;
  std::function<void(AdType)> recordShown;  // into the service's report; empty once it is gone
  std::map<std::uint64_t, AdState> ads;
  std::uint64_t nextId = 1;
  std::deque<Event> queue;
  std::optional<ShownCard> card;

  /// Caller holds `mutex`.
  void post(std::uint64_t ad, AdEvent kind) {
    queue.push_back({ad, kind});
    wake.notify_all();
  }

  void run() {
    std::unique_lock lock(mutex);
    while (!stopping) {
      if (queue.empty()) {
        wake.wait(lock);
        continue;
      }
      const Event event = queue.front();
      queue.pop_front();
      delivering = true;
      lock.unlock();
      deliver(event);
      lock.lock();
      delivering = false;
      drained.notify_all();
    }
  }

  /// Without a worker: delivers the queue on the calling thread, events posted by handlers included.
  void deliverQueued() {
    std::unique_lock lock(mutex);
    while (!queue.empty()) {
      const Event event = queue.front();
      queue.pop_front();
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
      handler = it->second.handlers.of(event.kind);
    }
    if (handler) handler();
  }
};

namespace {

class HouseAd : public Ad {
 public:
  HouseAd(std::shared_ptr<LocalAdvertising::Shared> shared, std::uint64_t id) : shared_(std::move(shared)), id_(id) {}

  ~HouseAd() override {
    std::lock_guard deliveryLock(shared_->delivery);
    std::lock_guard lock(shared_->mutex);
    shared_->ads.erase(id_);
    std::erase_if(shared_->queue, [this](const auto& event) { return event.ad == id_; });
    if (shared_->card && shared_->card->ad == id_) shared_->card.reset();
    shared_->drained.notify_all();
  }

  void subscribe(AdHandlers handlers) override {
    std::lock_guard lock(shared_->mutex);
    shared_->ads[id_].handlers = std::move(handlers);
  }

  void load(AdType type) override {
    std::lock_guard lock(shared_->mutex);
    auto& ad = shared_->ads[id_];
    if (shared_->settings.mode == AdsMode::Off || ad.loadSecondsLeft || ad.ready) return;
    ad.loadSecondsLeft = shared_->settings.loadSeconds;
    ad.type = type;
  }

  bool isReady() const override {
    std::lock_guard lock(shared_->mutex);
    const auto it = shared_->ads.find(id_);
    return it != shared_->ads.end() && it->second.ready;
  }

  void show() override {
    std::lock_guard lock(shared_->mutex);
    auto& ad = shared_->ads[id_];
    if (!ad.ready || shared_->card || !shared_->recordShown) return;
    ad.ready = false;
    const bool rewarded = ad.type == AdType::RewardedVideo;
    shared_->card = LocalAdvertising::Shared::ShownCard{
        id_, AdCard{ad.type, rewarded ? shared_->settings.rewardedSeconds : shared_->settings.interstitialSeconds}};
    shared_->recordShown(ad.type);
    shared_->post(id_, AdEvent::Shown);
  }

 private:
  std::shared_ptr<LocalAdvertising::Shared> shared_;
  std::uint64_t id_;
};

}  // namespace

LocalAdvertising::LocalAdvertising(Settings settings) : shared_(std::make_shared<Shared>(settings)) {
  shared_->recordShown = [this](AdType type) { recordShown(type); };
  if (settings.workerThread) worker_ = std::thread([shared = shared_] { shared->run(); });
}

LocalAdvertising::~LocalAdvertising() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
    shared_->recordShown = nullptr;
    shared_->wake.notify_all();
  }
  if (worker_.joinable()) worker_.join();
}

std::unique_ptr<Ad> LocalAdvertising::createAd() {
  std::lock_guard lock(shared_->mutex);
  const std::uint64_t id = shared_->nextId++;
  shared_->ads.emplace(id, Shared::AdState{});
  return std::make_unique<HouseAd>(shared_, id);
}

void LocalAdvertising::update(double realSeconds) {
  std::unique_lock lock(shared_->mutex);
  for (auto& [id, ad] : shared_->ads) {
    if (!ad.loadSecondsLeft) continue;
    *ad.loadSecondsLeft -= realSeconds;
    if (*ad.loadSecondsLeft > 0.0) continue;
    ad.loadSecondsLeft.reset();
    // Ready before the event, so that the loaded handler already sees a ready ad.
    ad.ready = shared_->settings.mode != AdsMode::Fail;
    shared_->post(id, ad.ready ? AdEvent::Loaded : AdEvent::LoadFailed);
  }
  if (shared_->card) {
    auto& shown = *shared_->card;
    shown.card.secondsLeft -= realSeconds;
    if (shown.card.secondsLeft <= 0.0) {
      if (shown.card.type == AdType::RewardedVideo) shared_->post(shown.ad, AdEvent::VideoCompleted);
      shared_->post(shown.ad, AdEvent::Closed);
      shared_->card.reset();
    }
  }
  // Handlers may ask for new loads meanwhile; those only start counting at the next update.
  if (!worker_.joinable()) {
    lock.unlock();
    shared_->deliverQueued();
    return;
  }
  shared_->drained.wait_for(lock, std::chrono::seconds(1),
                            [this] { return shared_->queue.empty() && !shared_->delivering; });
}

std::optional<AdCard> LocalAdvertising::card() const {
  std::lock_guard lock(shared_->mutex);
  if (!shared_->card) return std::nullopt;
  return shared_->card->card;
}

void LocalAdvertising::closeCard() {
  std::lock_guard lock(shared_->mutex);
  if (!shared_->card) return;
  shared_->post(shared_->card->ad, AdEvent::Closed);
  shared_->card.reset();
}

}  // namespace quibo
