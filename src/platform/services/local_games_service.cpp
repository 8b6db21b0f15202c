/*
 * Plays the part of an online games service on the local database. Requests are queued in pending_
 * and started by update(), so a caller always receives its call object before that call can
 * complete. Sign-in completes inside update(), while a score completes from the database's
 * callback once its row is written or has failed. The leaderboard is read synchronously into
 * overlay_, a snapshot that later scores do not change until it is shown again.
 */
#include "platform/services/local_games_service.h"

#include <chrono>

namespace quibo {

LocalGamesService::LocalGamesService(std::shared_ptr<ServicesDatabase> database, std::string playerName)
    : database_(std::move(database)), playerName_(std::move(playerName)) {}

void LocalGamesService::activate(bool) { activated_ = true; }

std::shared_ptr<const ServiceCall> LocalGamesService::started(
    std::function<void(const std::shared_ptr<ServiceCall>&)> start) {
  auto call = std::make_shared<ServiceCall>();
  pending_.push_back({call, std::move(start)});
  return call;
}

std::shared_ptr<const ServiceCall> LocalGamesService::later(std::function<int()> action) {
  return started([action = std::move(action)](const std::shared_ptr<ServiceCall>& call) { call->complete(action()); });
}

std::shared_ptr<const ServiceCall> LocalGamesService::signIn() {
  return later([this] {
    // Checked when update() runs the action, so an activate() made after signIn() but before that
    // update still counts.
    if (!activated_) return kServiceCallRefused;
    signedIn_ = true;
    return 0;
  });
}

std::shared_ptr<const ServiceCall> LocalGamesService::submitScore(std::int64_t score, const std::string& leaderboard) {
  // Whether the player is signed in counts at the time of the report, not of its completion.
  if (!signedIn_) return later([] { return kServiceCallRefused; });
  return started([this, score, leaderboard](const std::shared_ptr<ServiceCall>& call) {
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
    // The call is captured by value, which keeps it alive until the write is reported, possibly
    // several updates later.
    database_->executeLater(
        "INSERT INTO leaderboard_scores(leaderboard, player, score, reported_at) VALUES(?, ?, ?, ?)",
        {leaderboard, playerName_, score, static_cast<std::int64_t>(now)},
        [call](bool stored) { call->complete(stored ? 0 : kServiceCallRefused); });
  });
}

void LocalGamesService::showLeaderboard(const std::string& leaderboard) {
  if (!signedIn_) return;
  LeaderboardOverlay overlay;
  overlay.leaderboard = leaderboard;
  // query() waits for score writes already posted, so they are in the list; scores still in
  // pending_ are not. Of equal scores, the one stored first comes first.
  const auto rows = database_->query(
      "SELECT player, score FROM leaderboard_scores WHERE leaderboard = ? ORDER BY score DESC, rowid ASC LIMIT ?",
      {leaderboard, std::int64_t{LeaderboardOverlay::kRows}});
  for (const auto& row : rows)
    overlay.entries.push_back({static_cast<int>(overlay.entries.size()) + 1, textAt(row, 0), integerAt(row, 1)});
  // Ranks are positions in the list, so two equal best scores are shown as 1 and 2.
  overlay_ = std::move(overlay);
}

void LocalGamesService::update(double) {
  // Actions may queue further calls; complete only those made before this update.
  auto due = std::move(pending_);
  // A moved-from vector has no guaranteed content, so it is cleared before the actions below can
  // add to it.
  pending_.clear();
  for (auto& p : due) p.start(p.call);
}

}  // namespace quibo
