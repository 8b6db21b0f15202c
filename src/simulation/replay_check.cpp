/*
 * Reads a replay's JSON text in two ways: readReplayFacts() picks out a few fields, while
 * checkReplay() builds a ReplayDocument and passes it on to simulateReplay().
 */
#include "simulation/replay_check.h"

#include "platform/io/json.h"
#include "replay/replay_document.h"
#include "simulation/run_simulation.h"

namespace quibo {

std::optional<ReplayFacts> readReplayFacts(std::string_view replayJson) {
  // Only the facts: a document that is malformed elsewhere is still told apart by its check.
  const auto doc = JsonDocument::parse(replayJson);
  if (!doc) return std::nullopt;
  const JsonValue root = doc->root();
  if (root.member("format").text() != "quibo-replay" || root.member("version").integer() != ReplayDocument::kVersion)
    return std::nullopt;
  const auto seed = root.member("runSeed").integer();
  const auto score = root.member("score").integer();
  const auto ticks = root.member("ticks").integer();
  // The sign checks come before the casts to unsigned, where -1 would turn into 2^64 - 1; the
  // score stays signed and may be negative.
  if (!seed || *seed < 0 || !score || !ticks || *ticks < 0) return std::nullopt;
  return ReplayFacts{root.member("runId").text(), root.member("ticketed").text() == "true", static_cast<std::uint64_t>(*seed),
                     *score, static_cast<std::uint64_t>(*ticks), root.member("rules").text()};
}

ReplayVerdict checkReplay(std::string_view replayJson) {
  std::string whyNot;
  const auto replay = ReplayDocument::parse(replayJson, whyNot);
  if (!replay) {
    // A default verdict is already invalid, so only the reason is filled in.
    ReplayVerdict verdict;
    verdict.reason = whyNot;
    return verdict;
  }
  return simulateReplay(*replay);
}

}  // namespace quibo
