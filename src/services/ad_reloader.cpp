/*
 * Hands load outcomes through atomic flags to tick(), the one place that changes pause and
 * countdown.
 */
#include "services/ad_reloader.h"

#include <algorithm>

namespace quibo {

void AdReloader::load() {
  if (inFlight_.exchange(true)) return;
  ad_.load(type_);
}

void AdReloader::loaded() {
  loadedUnseen_ = true;
  inFlight_ = false;
}

void AdReloader::failed() {
  failedUnseen_ = true;
  inFlight_ = false;
}

void AdReloader::tick(double seconds) {
  if (loadedUnseen_.exchange(false)) pause_ = kFirstPauseSeconds;
  if (failedUnseen_.exchange(false)) {
    // Failures in a row wait 30, 60, 120, 240, 480, then 600 s each.
    retryIn_ = pause_;
    pause_ = std::min(pause_ * 2.0, kLongestPauseSeconds);
  }
  if (!retryIn_) return;
  *retryIn_ -= seconds;
  if (*retryIn_ > 0.0) return;
  retryIn_.reset();
  load();
}

}  // namespace quibo
