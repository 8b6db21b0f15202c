#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/platform_service.h"
#include "platform/services/service_call.h"

namespace quibo {

/// The games service: the local player's sign-in and the game's leaderboard. Main thread only.
class GamesService : public PlatformService {
 public:
  struct ScoreReport {
    std::int64_t score = 0;
    std::string leaderboard;
  };

  /// Answered at once.
  virtual bool isSignedIn() const = 0;
  /// Makes the service the active platform for sign-in and leaderboards.
  virtual void activate(bool debugLogging) = 0;
  /// Signs the local player in; completes later, refused (kServiceCallRefused) when not activated.
  virtual std::shared_ptr<const ServiceCall> signIn() = 0;
  /// Opens the service's leaderboard screen over the game.
  virtual void showLeaderboard(const std::string& leaderboard) = 0;

  /// Reports a score to a leaderboard; completes later, refused when the player is not signed in.
  /// Every call is recorded for the report.
  std::shared_ptr<const ServiceCall> reportScore(std::int64_t score, const std::string& leaderboard);
  const std::vector<ScoreReport>& scoreReports() const { return scoreReports_; }

  /// Adds `leaderboardReports` (each reported `score` with its `leaderboard`) and `signedIn`.
  void addToReport(nlohmann::ordered_json& services) const override;

 protected:
  virtual std::shared_ptr<const ServiceCall> submitScore(std::int64_t score, const std::string& leaderboard) = 0;

 private:
  std::vector<ScoreReport> scoreReports_;
};

}  // namespace quibo
