#pragma once

#include <atomic>
#include <optional>

#include "platform/services/advertising.h"

namespace quibo {

/// Keeps one ad object loading: never more than one load in flight, and after a failed load the
/// next one only after a pause that starts at 30 s and doubles up to 10 min; a load that succeeds
/// brings the pause back to 30 s. Without this one failed load would leave the ad object idle for
/// the rest of the process.
///
/// load(), loaded() and failed() may run on the advertising service's thread (they touch only
/// atomics and the ad's own thread-safe load); tick() runs on the main thread, once per frame.
class AdReloader {
 public:
  static constexpr double kFirstPauseSeconds = 30.0;
  static constexpr double kLongestPauseSeconds = 600.0;

  AdReloader(Ad& ad, AdType type) : ad_(ad), type_(type) {}

  /// Starts a load unless one is in flight.
  void load();
  /// The ad's loaded and load-failed events.
  void loaded();
  void failed();
  /// Advances the pause by `seconds` of game time and starts the retry that is due.
  void tick(double seconds);

  bool isLoading() const { return inFlight_; }

 private:
  Ad& ad_;
  AdType type_;
  std::atomic<bool> inFlight_{false};
  std::atomic<bool> failedUnseen_{false};  // set by failed(), taken by tick()
  std::atomic<bool> loadedUnseen_{false};  // set by loaded(), taken by tick()
  // Main thread only.
  double pause_ = kFirstPauseSeconds;
  std::optional<double> retryIn_;
};

}  // namespace quibo
