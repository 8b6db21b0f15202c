/*
 * Keeps one process-wide connection whose default submission records the report in memory and
 * answers success at once.
 */
#include "gameplay/leaderboard.h"

namespace quibo {

std::vector<LeaderboardReport>& leaderboardReports() {
  static std::vector<LeaderboardReport> reports;
  return reports;
}

Leaderboard& leaderboard() {
  static Leaderboard connection{
      [] { return true; },
      [](const LeaderboardReport& report, std::function<void(bool)> done) {
        // Stored first, so done already finds it.
        leaderboardReports().push_back(report);
        if (done) done(true);
      }};
  return connection;
}

}  // namespace quibo
