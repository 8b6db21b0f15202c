#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "server/games_store.h"
#include "simulation/replay_check.h"

namespace quibo::server {

/// Re-simulates a replay document: quibo::checkReplay in the program.
using ReplayVerifier = std::function<ReplayVerdict(std::string_view)>;

struct VerifierSettings {
  /// 0: this process verifies nothing and leaves the work to verifier-only processes.
  int threads = 1;
  /// How long a claim keeps a submission from other workers; a worker that dies (with its process)
  /// leaves the submission to whoever claims it after this.
  std::int64_t leaseMs = 30000;
  /// How often an idle worker looks for work that other processes stored.
  std::int64_t pollMs = 250;
};

/// Worker threads that take pending submissions from the store (so that work left by a killed process,
/// or stored by another server, is found), verify them and record the outcome and the scores.
class VerifierPool {
 public:
  VerifierPool(GamesStore& store, ReplayVerifier verifier, std::function<std::int64_t()> clock,
               VerifierSettings settings);
  ~VerifierPool();
  VerifierPool(const VerifierPool&) = delete;
  VerifierPool& operator=(const VerifierPool&) = delete;

  /// Tells an idle worker that there is new work, so it need not wait for its next look.
  void wake();

 private:
  void work();
  /// Verifies one claimed submission; false when there was none to claim.
  bool verifyOne();

  GamesStore& store_;
  ReplayVerifier verifier_;
  std::function<std::int64_t()> clock_;
  VerifierSettings settings_;
  std::mutex mutex_;
  std::condition_variable wakeUp_;
  std::uint64_t wakes_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace quibo::server
