#include "platform/services/advertising.h"

namespace quibo {

const std::function<void()>& AdHandlers::of(AdEvent event) const {
  switch (event) {
    case AdEvent::Loaded: return loaded;
    case AdEvent::LoadFailed: return loadFailed;
    case AdEvent::Shown: return shown;
    case AdEvent::Closed: return closed;
    case AdEvent::VideoCompleted: break;
  }
  return videoCompleted;
}

void AdvertisingService::recordConsent(Consent consent) {
  std::lock_guard lock(mutex_);
  consents_.push_back(std::move(consent));
}

void AdvertisingService::recordShown(AdType type) {
  std::lock_guard lock(mutex_);
  adsShown_.push_back(type);
}

std::vector<AdType> AdvertisingService::adsShown() const {
  std::lock_guard lock(mutex_);
  return adsShown_;
}

std::vector<AdvertisingService::Consent> AdvertisingService::consents() const {
  std::lock_guard lock(mutex_);
  return consents_;
}

void AdvertisingService::addToReport(nlohmann::ordered_json& services) const {
  std::lock_guard lock(mutex_);
  auto shown = nlohmann::ordered_json::array();
  for (AdType type : adsShown_) shown.push_back(type == AdType::RewardedVideo ? "rewardedVideo" : "interstitial");
  auto consents = nlohmann::ordered_json::array();
  for (const auto& c : consents_)
    consents.push_back({{"type", c.type}, {"consented", c.consented}, {"decidedAtMs", c.decidedAtMs}});
  services["adsShown"] = std::move(shown);
  services["adConsents"] = std::move(consents);
}

}  // namespace quibo
