/*
 * Converts instants to local calendar values and moves them by calendar days, using the C
 * library's time functions.
 */
#include "platform/engine/wall_clock.h"

#include <cstdio>

namespace quibo {

std::tm WallClock::local(TimePoint t) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm out{};
  localtime_r(&seconds, &out);
  return out;
}

std::string WallClock::localDate(TimePoint t) {
  const std::tm tm = local(t);
  char text[40];
  // tm_year counts from 1900 and tm_mon from 0: 125 gives "25", and 0 gives "01".
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", tm.tm_year % 100, tm.tm_mon + 1, tm.tm_mday);
  return text;
}

WallClock::TimePoint WallClock::addLocalDays(TimePoint t, int days) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  // A std::tm holds whole seconds only, so the rest is set aside here and added back at the end.
  const auto fraction = t - std::chrono::system_clock::from_time_t(seconds);
  std::tm tm = local(t);
  // mktime normalises an out-of-range day: 31 January plus 1 becomes 1 February.
  tm.tm_mday += days;
  tm.tm_isdst = -1;  // whatever holds on the target day
  const std::time_t target = std::mktime(&tm);
  // When mktime fails, days count as 24 hours each.
  if (target == static_cast<std::time_t>(-1)) return t + std::chrono::hours(24) * days;
  return std::chrono::system_clock::from_time_t(target) + fraction;
}

long long WallClock::unixMilliseconds(TimePoint t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

}  // namespace quibo
