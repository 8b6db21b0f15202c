#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/internal/services_database.h"

namespace quibo {

/// The finished runs' replays that a games server has not decided on yet, kept in services.db
/// (games_queue) so that none is lost to a closed game, a crash or a dead network; and the server's
/// final word on each (games_results). A replay leaves the queue only with a decision.
class ReplayQueue {
 public:
  struct Item {
    std::string runId;
    bool ticketed = false;
    std::string replay;
    /// Its row is committed: it may be sent.
    bool stored = false;
    /// Failed attempts in a row, and when (service seconds) the next may start.
    int failures = 0;
    double nextAttemptAt = 0.0;
    /// The server has it and is verifying it: what is asked next is its status.
    bool submitted = false;
  };

  /// Loads the rows queued before (those are stored). Before the database writes on a worker, or on
  /// the frame thread with one: reads wait for the writes before them.
  explicit ReplayQueue(std::shared_ptr<ServicesDatabase> database);

  /// Queues a replay; its row is written at once (on the database's worker, in order). A run id
  /// already queued keeps its first replay.
  void add(std::string runId, bool ticketed, std::string replay);
  /// Records the server's decision ("accepted" or "rejected") and drops the replay from the queue.
  void decide(const std::string& runId, const std::string& status, std::int64_t score, const std::string& reason);

  std::vector<Item>& items() { return items_; }
  const std::vector<Item>& items() const { return items_; }
  Item* find(const std::string& runId);

 private:
  std::shared_ptr<ServicesDatabase> database_;
  std::vector<Item> items_;  // in the order queued
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);  // for late completions
};

}  // namespace quibo
