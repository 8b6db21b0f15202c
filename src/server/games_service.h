#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/credentials.h"
#include "server/games_store.h"

namespace quibo::server {

/// A request the service refuses: the HTTP status, the API's error code and an English sentence.
struct ApiError : std::runtime_error {
  ApiError(int httpStatus, std::string errorCode, const std::string& message, int retryAfter = 0)
      : std::runtime_error(message), status(httpStatus), code(std::move(errorCode)), retryAfterSeconds(retryAfter) {}
  int status;
  std::string code;
  int retryAfterSeconds;
};

/// A successful answer: its status and JSON body.
struct ApiAnswer {
  int status = 200;
  nlohmann::json body;
};

struct ServiceLimits {
  std::int64_t tokenSeconds = 900;
  std::int64_t ticketSeconds = 3600;
  int renamesPerHour = 3;
  /// A ticketed run must reach the server no sooner than its game time after its ticket. Off for a
  /// server of bots and automated tests, which play faster than real time.
  bool wallTimeCheck = true;
};

/// What the games API does, apart from HTTP: accounts, run tickets, submissions and the leaderboard's
/// reads. Stateless between calls (everything lives in the store); safe on many threads at once.
class GamesService {
 public:
  using Clock = std::function<std::int64_t()>;  // milliseconds since 1970, UTC

  GamesService(GamesStore& store, Clock clock, ServiceLimits limits = {});

  /// The player a bearer token names; ApiError 401 otherwise.
  std::string authenticate(std::string_view authorization) const;

  ApiAnswer createPlayer(const nlohmann::json& body);
  ApiAnswer signIn(const nlohmann::json& body);
  ApiAnswer me(const std::string& playerId);
  ApiAnswer rename(const std::string& playerId, const nlohmann::json& body);

  ApiAnswer createTicket(const std::string& playerId);
  /// A replay for a ticket (`runId` from the path) or, with no runId, a replay played offline.
  ApiAnswer submit(const std::string& playerId, const std::optional<std::string>& runId, const std::string& document);
  ApiAnswer run(const std::string& playerId, const std::string& runId);

  ApiAnswer top(const std::string& board, const std::string& span, const std::string& limit, const std::string& cursor);
  ApiAnswer aroundMe(const std::string& playerId, const std::string& board, const std::string& span, const std::string& k);
  ApiAnswer myBests(const std::string& playerId, const std::string& board);
  ApiAnswer health();

  /// Called with every submission left pending for the verifiers.
  void onPending(std::function<void()> wake) { wake_ = std::move(wake); }

 private:
  ApiAnswer answerFor(const SubmissionRecord& stored, const std::string& digest) const;

  GamesStore& store_;
  Clock clock_;
  ServiceLimits limits_;
  Credentials credentials_;
  std::function<void()> wake_;
};

/// The leaderboard the game reports to.
inline constexpr const char* kLeaderboardId = "leaderboard_quibo";

}  // namespace quibo::server
