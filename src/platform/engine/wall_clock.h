#pragma once

#include <chrono>
#include <ctime>
#include <functional>
#include <string>

namespace quibo {

/// The calendar time of the device, which the game reads for its day counters and reminders (the
/// platform context holds the one in use). Tests give it a fixed instant instead of the system clock.
class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  TimePoint now() const { return source_ ? source_() : std::chrono::system_clock::now(); }
  /// Replaces the system clock (tests); an empty function gives it back.
  void setSource(std::function<TimePoint()> source) { source_ = std::move(source); }

  /// `t` as the device's local calendar time.
  static std::tm local(TimePoint t);
  /// The local date of `t` as "yy-MM-dd": two-digit year, month and day, zero-padded.
  static std::string localDate(TimePoint t);
  /// The instant `days` local calendar days after `t` at the same local time of day, so that a
  /// change to or from daylight-saving time in between does not move the hour. A time of day that
  /// the target day skips (the hour clocks jump over) comes out as the local system normalises it.
  static TimePoint addLocalDays(TimePoint t, int days);
  /// Milliseconds since 1970-01-01 00:00 UTC.
  static long long unixMilliseconds(TimePoint t);

 private:
  std::function<TimePoint()> source_;
};

}  // namespace quibo
