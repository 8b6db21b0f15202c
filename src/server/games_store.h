#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/sql.h"

namespace quibo::server {

struct PlayerRecord {
  std::string id;
  std::string secretHash;  // hex
  std::string name;
};

struct TicketRecord {
  std::string runId;
  std::string playerId;
  std::int64_t runSeed = 0;
  std::int64_t issuedAt = 0;   // milliseconds since 1970, UTC
  std::int64_t expiresAt = 0;
};

/// A submitted replay and what became of it.
struct SubmissionRecord {
  std::string playerId;
  std::string runId;
  bool ticketed = false;
  std::string document;
  std::string digest;          // hex digest of the document, to tell a resubmission from another replay
  std::int64_t submittedAt = 0;
  std::string status;          // "pending" | "accepted" | "rejected"
  std::int64_t score = 0;      // when accepted
  std::string reason;          // when rejected
};

/// One leaderboard row: a player's best in one span. Rows order by score (higher first), then by the
/// time the run was received (earlier first), then by player id, so every row has its own rank.
struct BestRecord {
  std::string playerId;
  std::string name;
  std::int64_t score = 0;
  std::int64_t achievedAt = 0;
  bool ticketed = true;
  std::int64_t rank = 0;
};

/// The games service's data, the same schema and statements on SQLite and PostgreSQL. Every
/// operation is one transaction; all methods are safe to call from many threads.
class GamesStore {
 public:
  explicit GamesStore(SqlPool& pool);

  /// Creates what is missing of the schema.
  void migrate();

  /// The server key of this name: the stored one, or `candidate` stored when there is none yet
  /// (several servers starting at once agree on the first one stored).
  std::string serverKey(const std::string& name, const std::string& candidate);

  void createPlayer(const PlayerRecord& player, const std::string& language, std::int64_t now);
  std::optional<PlayerRecord> player(const std::string& id);
  /// Renames the player unless `limit` renames already happened since `since`; false then.
  bool rename(const std::string& id, const std::string& name, std::int64_t now, std::int64_t since, int limit);

  void createTicket(const TicketRecord& ticket);
  std::optional<TicketRecord> ticket(const std::string& runId);

  /// Stores a new submission; false (and nothing changes) when the player already submitted this run.
  bool insertSubmission(const SubmissionRecord& submission);
  std::optional<SubmissionRecord> submission(const std::string& playerId, const std::string& runId);
  std::int64_t pendingCount();

  /// Claims the oldest pending submission whose lease ran out (or that was never claimed) until
  /// `leaseUntil`; several processes claim from one database without taking the same one at once.
  std::optional<SubmissionRecord> claimPending(std::int64_t now, std::int64_t leaseUntil);
  /// Records a verification's outcome and, when accepted, the score in the given spans' boards. A
  /// submission already finished (by another worker whose lease it outlived) is left as it is.
  void finishVerification(const SubmissionRecord& submission, bool accepted, std::int64_t score,
                          const std::string& reason, const std::vector<std::string>& spanKeys);

  /// The best rows of a span after the row `after` (the first page without it).
  std::vector<BestRecord> top(const std::string& spanKey, const std::optional<BestRecord>& after, int limit);
  /// The player's row in a span, with its rank.
  std::optional<BestRecord> best(const std::string& spanKey, const std::string& playerId);
  /// `row` (a row of best(), with its rank) between up to `k` rows above it and `k` below, in rank order.
  std::vector<BestRecord> neighbours(const std::string& spanKey, const BestRecord& row, int k);

 private:
  SqlPool& pool_;
};

}  // namespace quibo::server
