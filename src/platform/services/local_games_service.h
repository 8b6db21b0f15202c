#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/services/games_service.h"
#include "platform/services/internal/services_database.h"

namespace quibo {

/// The local games service (no server): one local player profile, the leaderboard kept in the
/// `leaderboard_scores` table of services.db, and the leaderboard screen as an in-game overlay of
/// the best scores that the scene layer draws and closes. Calls complete in the next update(); a
/// score's call once its row is written (on the database's worker, when it has one).
class LocalGamesService : public GamesService {
 public:
  LocalGamesService(std::shared_ptr<ServicesDatabase> database, std::string playerName);

  bool isSignedIn() const override { return signedIn_; }
  void activate(bool debugLogging) override;
  std::shared_ptr<const ServiceCall> signIn() override;
  /// Opens the overlay with the best scores of `leaderboard`; nothing while signed out.
  void showLeaderboard(const std::string& leaderboard) override;
  void update(double realSeconds) override;

  std::optional<LeaderboardOverlay> overlay() const override { return overlay_; }
  void closeOverlay() override { overlay_.reset(); }

 protected:
  std::shared_ptr<const ServiceCall> submitScore(std::int64_t score, const std::string& leaderboard) override;

 private:
  /// A call started in the next update: the action completes it, then or later.
  struct PendingCall {
    std::shared_ptr<ServiceCall> call;
    std::function<void(const std::shared_ptr<ServiceCall>&)> start;
  };
  /// A call completed in the next update with the error code `action` returns.
  std::shared_ptr<const ServiceCall> later(std::function<int()> action);
  std::shared_ptr<const ServiceCall> started(std::function<void(const std::shared_ptr<ServiceCall>&)> start);

  std::shared_ptr<ServicesDatabase> database_;
  std::string playerName_;
  bool activated_ = false;
  bool signedIn_ = false;
  std::vector<PendingCall> pending_;
  std::optional<LeaderboardOverlay> overlay_;
};

}  // namespace quibo
