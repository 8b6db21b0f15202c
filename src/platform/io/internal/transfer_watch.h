#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>

#include "platform/io/http_client.h"

namespace quibo {

/// The time limits of one transfer, apart from how its bytes are moved, so that every HTTP client
/// (libcurl's, the browser's Fetch) ends a slow request by the same rules: the overall deadline of
/// HttpLimits, and the stall limit (on average fewer than `lowSpeedBytesPerSecond` over the last
/// `lowSpeedTime`, counted from the start, so a server that never answers stalls too).
///
/// The client tells it, as often as it looks at the transfer (once per poll), how many body bytes
/// have arrived in all; the watch keeps one sample per look, at most a window's worth.
class TransferWatch {
 public:
  using Clock = std::chrono::steady_clock;

  TransferWatch(const HttpLimits& limits, Clock::time_point start);

  /// Records that `totalBytes` have arrived by `now`, and says whether the transfer must end: Deadline
  /// once the deadline has passed, Stall once the last window was too slow, otherwise nothing.
  std::optional<HttpRequest::Failure> check(Clock::time_point now, std::size_t totalBytes);

  /// The text a request that ends by `failure` carries in its log.
  static const char* describe(HttpRequest::Failure failure);

 private:
  struct Sample {
    Clock::time_point at;
    std::size_t bytes;
  };
  Clock::time_point start_;
  Clock::time_point deadline_;
  Clock::duration window_;
  double minimumBytesPerWindow_;
  std::deque<Sample> samples_;  // oldest first; the first is at or before now - window once one has passed
};

}  // namespace quibo
