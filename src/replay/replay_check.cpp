/*
 * Reads replay text either for the facts it states or for a verdict. Both paths parse it first;
 * `readReplayFacts` copies the stated values without simulating, while `checkReplay` simulates the
 * run.
 */
#include "replay/replay_check.h"

#include "replay/replay_document.h"
#include "replay/run_simulation.h"

namespace quibo {

std::optional<ReplayFacts> readReplayFacts(std::string_view replayJson) {
  std::string whyNot;
  const auto replay = ReplayDocument::parse(replayJson, whyNot);
  if (!replay) return std::nullopt;
  return ReplayFacts{replay->runId, replay->ticketed, replay->runSeed, replay->score, replay->ticks, replay->rules};
}

ReplayVerdict checkReplay(std::string_view replayJson) {
  std::string whyNot;
  const auto replay = ReplayDocument::parse(replayJson, whyNot);
  if (!replay) {
    // Text that does not parse is never simulated; the verdict carries the parser's reason.
    ReplayVerdict verdict;
    verdict.reason = whyNot;
    return verdict;
  }
  return simulateReplay(*replay);
}

}  // namespace quibo
