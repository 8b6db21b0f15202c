/*
 * Holds the parts of advertising that do not depend on a network: picking the handler for an
 * event, and a mutex-guarded record of consents and shown ads.
 */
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

// Returns a copy made under the lock, so the caller can walk it while another thread records more.
std::vector<AdType> AdvertisingService::adsShown() const {
  std::lock_guard lock(mutex_);
  return adsShown_;
}

std::vector<AdvertisingService::Consent> AdvertisingService::consents() const {
  std::lock_guard lock(mutex_);
  return consents_;
}

}  // namespace quibo
