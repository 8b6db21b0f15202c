#include "platform/services/games_service.h"

namespace quibo {

// Records the score before submitting it, so a refused report is listed too.
std::shared_ptr<const ServiceCall> GamesService::reportScore(std::int64_t score, const std::string& leaderboard) {
  scoreReports_.push_back({score, leaderboard});
  return submitScore(score, leaderboard);
}

}  // namespace quibo
