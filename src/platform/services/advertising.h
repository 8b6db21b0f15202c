#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/platform_service.h"

namespace quibo {

enum class AdType {
  RewardedVideo,
  Automatic,  // the service picks the full-screen format: an interstitial
};

enum class AdEvent { Loaded, LoadFailed, Shown, Closed, VideoCompleted };

/// Handlers of one ad object's events; an empty one is not called. They may run on a thread of the
/// service's own, so they must only touch thread-safe state (atomics) or call load() on their ad.
struct AdHandlers {
  std::function<void()> loaded{};
  std::function<void()> loadFailed{};
  std::function<void()> shown{};
  std::function<void()> closed{};
  std::function<void()> videoCompleted{};  // a rewarded video was watched to its end

  const std::function<void()>& of(AdEvent event) const;
};

/// One ad object: loads one ad at a time and shows it. Destroying it unsubscribes: once the
/// destructor has returned none of its handlers runs any more (a handler running at that moment is
/// waited for), so handlers may refer to their owner.
class Ad {
 public:
  virtual ~Ad() = default;
  /// Replaces the handlers.
  virtual void subscribe(AdHandlers handlers) = 0;
  /// Starts loading an ad of `type`; the loaded (or load-failed) event follows later. Ignored while a
  /// load is under way or an ad is ready. Safe to call from a handler.
  virtual void load(AdType type) = 0;
  /// True when a loaded ad can be shown now.
  virtual bool isReady() const = 0;
  /// Shows the ready ad: the shown event, later the closed event, and for a rewarded video watched
  /// to its end the video-completed event before it. Does nothing when no ad is ready.
  virtual void show() = 0;
};

/// An ad on screen that the game draws over itself, for a service whose ads are shown in the game's
/// own canvas (house ads).
struct AdCard {
  AdType type = AdType::Automatic;
  /// Rewarded video: seconds until the video's end. Interstitial: seconds until it closes by itself.
  double secondsLeft = 0.0;
};

/// An advertising network. Used from the main thread, except what the Ad contract allows.
class AdvertisingService : public PlatformService {
 public:
  struct Consent {
    std::string type;
    bool consented = false;
    std::int64_t decidedAtMs = 0;  // milliseconds since 1970-01-01 UTC
  };

  /// Records a consent decision of the player.
  void recordConsent(Consent consent);
  /// A fresh ad object, one per call.
  virtual std::unique_ptr<Ad> createAd() = 0;

  /// The card the game must draw while an ad is on screen; nothing when no ad is shown or when the
  /// network draws its ads itself. Main thread.
  virtual std::optional<AdCard> card() const { return std::nullopt; }
  /// The player closed the card.
  virtual void closeCard() {}

  std::vector<AdType> adsShown() const;
  std::vector<Consent> consents() const;

 protected:
  /// For implementations: an ad went on screen. Thread-safe.
  void recordShown(AdType type);

 private:
  mutable std::mutex mutex_;
  std::vector<AdType> adsShown_;
  std::vector<Consent> consents_;
};

}  // namespace quibo
