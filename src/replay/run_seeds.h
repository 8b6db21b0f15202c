#pragma once

#include <cstdint>
#include <string>

namespace quibo {

/// Who a run is and what it plays with.
struct RunIdentity {
  std::uint64_t seed = 0;
  /// The id the run is submitted under: its ticket's, or one made here for a run without a ticket.
  std::string runId;
  bool ticketed = false;
};

/// Gives the next run's seed from outside (a replay being checked, a test): the next run to begin
/// takes it.
void giveNextRunSeed(std::uint64_t seed);

/// The identity of the run that begins now: the games service's ticket when it has one ready; else
/// the seed given from outside; else one derived from the session's seed and the run's number in the
/// session, so that `--seed` plays every run of a session again. Each call is the next run's.
RunIdentity beginRun();

/// The seed of run `runNumber` (from 0) of a session seeded with `sessionSeed`: below 2^53, so that
/// every JSON reader reads it back exactly.
std::uint64_t derivedRunSeed(std::uint64_t sessionSeed, std::uint64_t runNumber);

}  // namespace quibo
