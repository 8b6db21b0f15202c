#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/services/advertising.h"

namespace quibo {

/// `--ads`: house ads (default), no ads at all, or every load failing.
enum class AdsMode { House, Off, Fail };
std::optional<AdsMode> parseAdsMode(std::string_view name);

/// House ads, behaving as a real network does: a load completes some time after it was asked for,
/// and every event is delivered on the service's own worker thread. Time is what update() is given,
/// and update() returns once the worker has delivered every event due by then, so a headless run
/// with a fixed frame time sees the same events at the same frames every time.
/// Showing puts an ad card over the game; a rewarded card counts down to its end (video completed,
/// then closed) and can be closed early (closed only); an interstitial card closes when the player
/// closes it or by itself after its time.
/// Mode Off: loads never complete. Mode Fail: each load ends with the load-failed event.
class LocalAdvertising : public AdvertisingService {
 public:
  struct Settings {
    AdsMode mode = AdsMode::House;
    double loadSeconds = 0.8;
    double rewardedSeconds = 5.0;
    double interstitialSeconds = 4.0;
    /// False where there are no threads (the browser): update() delivers the events itself, on the
    /// frame clock, after advancing the loads and the card.
    bool workerThread = true;
  };

  explicit LocalAdvertising(Settings settings);
  /// Stops the worker; queued events are dropped. Must not be called from a handler.
  ~LocalAdvertising() override;

  std::unique_ptr<Ad> createAd() override;
  /// Advances the loads under way and the card's countdown, then waits (at most a second) until the
  /// worker has delivered every event due (without a worker: delivers them).
  void update(double realSeconds) override;

  std::optional<AdCard> card() const override;
  /// A rewarded video closed before its end earns nothing.
  void closeCard() override;

  /// State shared with the ad objects and the worker thread; defined in the implementation.
  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
  std::thread worker_;
};

}  // namespace quibo
