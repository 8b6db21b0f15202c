#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quibo::server {

/// The leaderboard's time spans. A day turns over at 00:00 UTC, a week on Monday at 00:00 UTC.
enum class Span { Day, Week, All };

std::optional<Span> spanNamed(std::string_view name);
const char* spanName(Span span);

/// The key of the span's board that holds `atMs` (milliseconds since 1970): "all", "day:2024-05-01",
/// "week:2024-04-29" (that week's Monday).
std::string spanKey(Span span, std::int64_t atMs);

/// The keys of all three spans at `atMs`: a score received then counts in each.
std::array<std::string, 3> spanKeys(std::int64_t atMs);

/// `atMs` as ISO 8601 UTC with seconds ("2024-05-01T12:00:00Z").
std::string isoTime(std::int64_t atMs);

}  // namespace quibo::server
