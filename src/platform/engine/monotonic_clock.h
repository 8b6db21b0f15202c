#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace quibo {

/// Time that only goes forward, for work spread over frames in slices and budgets (the boot's
/// downloads). A window or a page reads the machine's steady clock; a headless session gives it the
/// game's time (the ticks run), so that such work takes the same frames however fast the machine or
/// the network is (the platform context holds the one in use).
class MonotonicClock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  TimePoint now() const { return source_ ? source_() : std::chrono::steady_clock::now(); }
  /// Replaces the steady clock (a headless session, tests); an empty function gives it back.
  void setSource(std::function<TimePoint()> source) { source_ = std::move(source); }

  /// The instant `ticks` ticks of `tickSeconds` after the clock's origin.
  static TimePoint afterTicks(std::uint64_t ticks, double tickSeconds) {
    return TimePoint{std::chrono::duration_cast<TimePoint::duration>(
        std::chrono::duration<double>(static_cast<double>(ticks) * tickSeconds))};
  }

 private:
  std::function<TimePoint()> source_;
};

}  // namespace quibo
