#include "platform/services/games_service.h"

namespace quibo {

std::shared_ptr<const ServiceCall> GamesService::reportScore(std::int64_t score, const std::string& leaderboard) {
  scoreReports_.push_back({score, leaderboard});
  return submitScore(score, leaderboard);
}

void GamesService::addToReport(nlohmann::ordered_json& services) const {
  auto reports = nlohmann::ordered_json::array();
  for (const auto& r : scoreReports_) reports.push_back({{"score", r.score}, {"leaderboard", r.leaderboard}});
  services["leaderboardReports"] = std::move(reports);
  services["signedIn"] = isSignedIn();
}

}  // namespace quibo
