#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/platform_service.h"
#include "platform/services/service_call.h"

namespace quibo {

/// The time spans a leaderboard is kept for (UTC days and Monday-to-Sunday weeks).
enum class LeaderboardSpan { Day, Week, All };

/// The leaderboard screen that the game draws over itself, for a games service whose screens are shown
/// in the game's own canvas.
struct LeaderboardOverlay {
  /// Rows shown at most.
  static constexpr int kRows = 10;
  struct Entry {
    /// 0 for the gap between the top rows and the rows around the player, which has no other field.
    int rank = 0;
    std::string player;
    std::int64_t score = 0;
    /// The signed-in player's own row.
    bool mine = false;
  };
  /// How the last display-name change went.
  enum class NameChange { None, Sending, Done, Invalid, RateLimited, Failed };

  std::string leaderboard;
  std::vector<Entry> entries;  // best first, at most kRows
  /// Whether the board is kept per span (the player may switch), and the span shown.
  bool hasSpans = false;
  LeaderboardSpan span = LeaderboardSpan::All;
  /// The rows are being read; `entries` holds what was read before, if anything.
  bool loading = false;
  /// The last read failed (no connection, a server fault).
  bool unavailable = false;
  /// Finished runs whose scores the service has not had confirmed yet.
  int pending = 0;
  /// The player's display name when the player can change it; empty otherwise.
  std::string playerName;
  NameChange nameChange = NameChange::None;
};

/// What an online games service tells the report of its runs; a local one has no server or player id.
struct GamesSummary {
  std::string server;
  std::string playerId;
  /// Replays waiting to be sent or verified; replays the server accepted and rejected this session.
  int pending = 0;
  int accepted = 0;
  int rejected = 0;
};

/// A run ticket from an online games service: the id the run is submitted under and the seed it is
/// played with.
struct RunTicket {
  std::string runId;
  std::uint64_t runSeed = 0;
};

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

  /// The leaderboard screen the game must draw; nothing when none is open or when the service shows
  /// its own.
  virtual std::optional<LeaderboardOverlay> overlay() const { return std::nullopt; }
  virtual void closeOverlay() {}
  /// Shows another span of the open leaderboard; nothing for a board without spans.
  virtual void chooseSpan(LeaderboardSpan span) { (void)span; }
  /// Asks to change the player's display name (the overlay's nameChange says how it went); nothing
  /// where the name cannot be changed.
  virtual void changeName(const std::string& name) { (void)name; }

  virtual GamesSummary summary() const { return {}; }

  /// Asked as a run starts: a ticket for it when the service has one ready (an online service asks
  /// for the next one ahead of time); nothing otherwise, and the run plays with a seed of its own.
  virtual std::optional<RunTicket> takeRunTicket() { return std::nullopt; }
  /// Told when a run has ended, with its replay document (JSON text); an online service keeps it
  /// until the server has taken it.
  virtual void runFinished(const std::string& replayJson) { (void)replayJson; }

 protected:
  virtual std::shared_ptr<const ServiceCall> submitScore(std::int64_t score, const std::string& leaderboard) = 0;

 private:
  std::vector<ScoreReport> scoreReports_;
};

}  // namespace quibo
