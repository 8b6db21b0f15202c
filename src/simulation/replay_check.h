#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quibo {

/// What re-simulating a replay document found.
struct ReplayVerdict {
  bool valid = false;
  /// The score the simulation reached, and the ticks it simulated.
  std::int64_t score = 0;
  std::uint64_t ticks = 0;
  /// Empty when valid; otherwise why not: "malformed", "format" (another format version), "rules"
  /// (another build's rules and tables), "score" (the claimed score is not the one reached), "hash"
  /// (a state hash differs) or "ticks" (the run did not last the ticks it claims).
  std::string reason;
  /// The hash of the state the simulation ended in (16 hex digits); empty when it did not run.
  std::string hash;
};

/// Re-simulates a replay document (JSON text) with the game's own code, with no drawing, no window,
/// no audio device and no network. Thread-safe: calls may run at once on many threads.
ReplayVerdict checkReplay(std::string_view replayJson);

/// The fields of a replay document that its holder looks at without simulating it.
struct ReplayFacts {
  std::string runId;
  bool ticketed = false;
  std::uint64_t runSeed = 0;
  std::int64_t score = 0;
  std::uint64_t ticks = 0;
  std::string rules;
};

/// Nothing for a document that is not a replay of a known format version.
std::optional<ReplayFacts> readReplayFacts(std::string_view replayJson);

}  // namespace quibo
