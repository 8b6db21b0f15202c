#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quibo {

namespace ServiceIds {
/// The identifier the games service issued for the game's one leaderboard.
inline constexpr const char* leaderboard_quibo = "CgkIqLqR2bAeEAIQAQ";
}  // namespace ServiceIds

/// One score sent to a leaderboard.
struct LeaderboardReport {
  std::string leaderboard;
  std::int64_t score = 0;
};

/// How the end of a run reaches the games service: whether a local user is signed in, and a score
/// report with a completion handler. Until the games service is wired in, the desktop's local player
/// counts as signed in and each report is recorded (and completes at once, successfully).
struct Leaderboard {
  std::function<bool()> isSignedIn;
  std::function<void(const LeaderboardReport&, std::function<void(bool)>)> reportScore;
};

/// The process-wide connection; tests and the service hub may replace its functions.
Leaderboard& leaderboard();
/// Every report made through the default connection, in order (the session's report lists them).
std::vector<LeaderboardReport>& leaderboardReports();

}  // namespace quibo
