/*
 * Maps a moment in milliseconds since 1970 to the keys of the leaderboards it belongs to, and to
 * printable UTC text. Both go through whole UTC days, so the machine's time zone has no effect.
 * Equal keys mean the same board, so the text format must stay stable wherever keys are kept.
 */
#include "server/spans.h"

#include <chrono>
#include <cstdio>

namespace quibo::server {
namespace {

// floor rounds towards the past, so -1 ms falls on 1969-12-31, where a plain cast would give
// 1970-01-01.
std::chrono::sys_days dayOf(std::int64_t atMs) {
  return std::chrono::floor<std::chrono::days>(std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(atMs)));
}

std::string dateText(std::chrono::sys_days day) {
  const std::chrono::year_month_day ymd(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()));
  return text;
}

}  // namespace

std::optional<Span> spanNamed(std::string_view name) {
  if (name == "day") return Span::Day;
  if (name == "week") return Span::Week;
  if (name == "all") return Span::All;
  return std::nullopt;
}

const char* spanName(Span span) {
  switch (span) {
    case Span::Day: return "day";
    case Span::Week: return "week";
    case Span::All: return "all";
  }
  return "all";
}

std::string spanKey(Span span, std::int64_t atMs) {
  const auto day = dayOf(atMs);
  switch (span) {
    case Span::Day: return "day:" + dateText(day);
    case Span::Week: {
      const std::chrono::weekday weekday(day);
      // Weekday subtraction wraps to 0 through 6 days, so the result never lies after the day
      // itself: Sunday 2024-05-05 goes back 6 days to 2024-04-29.
      return "week:" + dateText(day - (weekday - std::chrono::Monday));
    }
    case Span::All: break;
  }
  return "all";
}

std::array<std::string, 3> spanKeys(std::int64_t atMs) {
  return {spanKey(Span::Day, atMs), spanKey(Span::Week, atMs), spanKey(Span::All, atMs)};
}

std::string isoTime(std::int64_t atMs) {
  const auto seconds = std::chrono::floor<std::chrono::seconds>(
      std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(atMs)));
  const auto day = std::chrono::floor<std::chrono::days>(seconds);
  // What is left after the whole days is between 0 and 86399 seconds, also before 1970.
  const std::chrono::hh_mm_ss time(seconds - day);
  char text[32];
  std::snprintf(text, sizeof text, "%sT%02d:%02d:%02dZ", dateText(day).c_str(), static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
  return text;
}

}  // namespace quibo::server
