#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/services/games_service.h"
#include "platform/services/internal/replay_queue.h"
#include "platform/services/internal/services_database.h"

namespace quibo {

class HttpClient;
class HttpRequest;

struct OnlineGamesSettings {
  /// The games server's address ("https://games.example.org"); its API is under /v1.
  std::string server;
  /// The game's two-letter language code, in which the server names a new player; may be empty.
  std::string language;
};

/// The games service of a games server: an anonymous player made on the first sign-in (its id and
/// secret kept in services.db, never logged or reported), short-lived session tokens renewed before
/// they expire or when a call is refused, a run ticket asked for ahead of each run, every finished
/// run's replay queued in services.db and sent until the server has decided on it, and the
/// leaderboard card's rows read per span. Every request goes through the HttpClient and is polled in
/// update(), so a slow, failing or hostile server never holds a frame; failures are retried with a
/// capped exponential back-off with jitter, and a 429's Retry-After is honoured. Times are the
/// service's own: the real seconds update() has been given.
class OnlineGamesService : public GamesService {
 public:
  /// Around the player: rows above and below the player's own one.
  static constexpr int kNeighbours = 1;

  OnlineGamesService(std::shared_ptr<ServicesDatabase> database, HttpClient& http, OnlineGamesSettings settings);

  bool isSignedIn() const override { return signedIn_; }
  void activate(bool debugLogging) override;
  std::shared_ptr<const ServiceCall> signIn() override;
  /// Opens the card and reads its rows; nothing while signed out.
  void showLeaderboard(const std::string& leaderboard) override;
  void update(double realSeconds) override;

  std::optional<LeaderboardOverlay> overlay() const override;
  void closeOverlay() override { overlay_.reset(); }
  void chooseSpan(LeaderboardSpan span) override;
  void changeName(const std::string& name) override;

  std::optional<RunTicket> takeRunTicket() override;
  void runFinished(const std::string& replayJson) override;
  GamesSummary summary() const override;

 protected:
  std::shared_ptr<const ServiceCall> submitScore(std::int64_t score, const std::string& leaderboard) override;

 private:
  using Handler = std::function<void(const HttpRequest&)>;
  struct Exchange {
    std::shared_ptr<const HttpRequest> request;
    Handler done;
  };
  struct Ticket {
    RunTicket ticket;
    double expiresAt = 0.0;
  };
  struct BoardRead;

  void send(const std::string& method, const std::string& path, std::string body, bool authorised, Handler done);
  /// A 401 to an authorised call: the token is dropped and a new session begins.
  bool refusedToken(const HttpRequest& request);
  /// A 429: nothing more goes out until its Retry-After has passed.
  void heedRateLimit(const HttpRequest& request);
  double backoff(int failures, double base, double cap);

  void beginSignIn();
  void createPlayer();
  void openSession();
  void signInFailed(bool credentialsRefused);
  void finishSignInCalls(int errorCode);
  void storeAccount();

  void askTicket();
  void sendNextReplay();
  void replayAnswered(const std::string& runId, const HttpRequest& request);
  void readBoard();
  void boardRead(const std::shared_ptr<BoardRead>& read);

  bool hasToken() const { return !token_.empty(); }
  bool quiet() const { return now_ < quietUntil_; }

  std::shared_ptr<ServicesDatabase> database_;
  HttpClient& http_;
  OnlineGamesSettings settings_;
  ReplayQueue queue_;
  std::mt19937 random_;
  double now_ = 0.0;
  double quietUntil_ = 0.0;

  bool activated_ = false;
  bool wantsSignIn_ = false;
  bool signedIn_ = false;
  bool accountBusy_ = false;
  int accountFailures_ = 0;
  double accountRetryAt_ = 0.0;
  std::string playerId_;
  std::string secret_;
  std::string playerName_;
  std::string token_;
  double tokenRenewAt_ = 0.0;
  std::vector<std::shared_ptr<ServiceCall>> signInCalls_;
  /// Calls completed in the next update: each with its error code.
  std::vector<std::pair<std::shared_ptr<ServiceCall>, int>> completions_;

  std::optional<Ticket> ticket_;
  bool ticketBusy_ = false;
  int ticketFailures_ = 0;
  double ticketRetryAt_ = 0.0;

  bool replayBusy_ = false;
  int accepted_ = 0;
  int rejected_ = 0;

  std::optional<LeaderboardOverlay> overlay_;
  LeaderboardSpan span_ = LeaderboardSpan::All;
  std::uint64_t boardReads_ = 0;  // the newest read's number: older answers are dropped
  bool nameBusy_ = false;

  std::vector<Exchange> exchanges_;
};

/// Whether `name` may be asked for as a display name: 1 to 16 characters of valid UTF-8 with no
/// control character and not only spaces (the server checks the rest).
bool isAcceptableDisplayName(const std::string& name);

}  // namespace quibo
