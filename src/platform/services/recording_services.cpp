/*
 * Keeps what the game asks of the services in plain records that a test reads and drives. An ad
 * handle and the test share one RecordedAd: the handle writes its loads, shows and handlers there,
 * and fire() runs those handlers. Sign-in, score and review requests store a new call and return
 * that same object, so the caller sees the outcome once the test completes it.
 * makeRecordingServices() builds the set and hands out typed pointers into it.
 */
#include "platform/services/recording_services.h"

namespace quibo {

namespace {

class RecordingAd : public Ad {
 public:
  RecordingAd(std::shared_ptr<RecordedAd> record, std::function<void(AdType)> recordShown)
      : record_(std::move(record)), recordShown_(std::move(recordShown)) {}
  ~RecordingAd() override {
    record_->destroyed = true;
    // Releases whatever the handlers captured, while the record itself lives on in ads_.
    record_->handlers = {};
  }
  void subscribe(AdHandlers handlers) override { record_->handlers = std::move(handlers); }
  void load(AdType type) override { record_->loads.push_back(type); }
  bool isReady() const override { return record_->ready; }
  void show() override {
    ++record_->showCalls;
    if (!record_->ready) return;
    record_->ready = false;
    // The latest load decides the type: loads of A then B report B, and a show with no load
    // reports Automatic.
    recordShown_(record_->loads.empty() ? AdType::Automatic : record_->loads.back());
  }

 private:
  std::shared_ptr<RecordedAd> record_;
  std::function<void(AdType)> recordShown_;
};

}  // namespace

std::unique_ptr<Ad> RecordingAdvertising::createAd() {
  ads_.push_back(std::make_shared<RecordedAd>());
  // The callback holds a bare pointer to this object, which must therefore outlive any ready show
  // of the ad.
  return std::make_unique<RecordingAd>(ads_.back(), [this](AdType type) { recordShown(type); });
}

void RecordingAdvertising::fire(std::size_t index, AdEvent event) {
  RecordedAd& ad = *ads_.at(index);
  if (ad.destroyed) return;
  if (event == AdEvent::Loaded) ad.ready = true;
  // A copy: the handler may replace the handlers or destroy the ad.
  const auto handler = ad.handlers.of(event);
  if (handler) handler();
}

std::shared_ptr<const ServiceCall> RecordingGamesService::signIn() {
  signInCalls.push_back(std::make_shared<ServiceCall>());
  return signInCalls.back();
}

std::shared_ptr<const ServiceCall> RecordingGamesService::submitScore(std::int64_t, const std::string&) {
  scoreCalls.push_back(std::make_shared<ServiceCall>());
  return scoreCalls.back();
}

std::shared_ptr<const ValueCall<ReviewInfo>> RecordingReview::requestReviewInfo() {
  infoRequests.push_back(std::make_shared<ValueCall<ReviewInfo>>());
  return infoRequests.back();
}

std::shared_ptr<const ServiceCall> RecordingReview::launch(const ReviewInfo& info) {
  launchCalls.push_back({info, std::make_shared<ServiceCall>()});
  return launchCalls.back().call;
}

std::pair<PlatformServices, RecordingServices> makeRecordingServices() {
  auto advertising = std::make_unique<RecordingAdvertising>();
  auto games = std::make_unique<RecordingGamesService>();
  auto notifications = std::make_unique<RecordingNotifications>();
  auto review = std::make_unique<RecordingReview>();
  auto share = std::make_unique<RecordingShareSheet>();
  auto settings = std::make_unique<RecordingSystemSettings>();
  // Taken before the moves below, which null these unique_ptrs but leave the objects where they
  // are.
  RecordingServices typed{advertising.get(), games.get(), notifications.get(), review.get(), share.get(), settings.get()};
  PlatformServices services;
  services.advertising = std::move(advertising);
  services.games = std::move(games);
  services.notifications = std::move(notifications);
  services.review = std::move(review);
  services.shareSheet = std::move(share);
  services.systemSettings = std::move(settings);
  return {std::move(services), typed};
}

}  // namespace quibo
