#include "replay/replay_check.h"

#include "platform/io/json.h"

namespace quibo {

std::optional<ReplayFacts> readReplayFacts(std::string_view replayJson) {
  const auto doc = JsonDocument::parse(replayJson);
  if (!doc) return std::nullopt;
  const JsonValue root = doc->root();
  if (root.member("format").text() != "quibo-replay" || root.member("version").integer() != 1) return std::nullopt;
  ReplayFacts facts;
  facts.runId = root.member("runId").text();
  facts.ticketed = root.member("ticketed").text() == "true";
  const auto seed = root.member("runSeed").integer();
  const auto score = root.member("score").integer();
  const auto ticks = root.member("ticks").integer();
  if (!seed || *seed < 0 || !score || !ticks || *ticks < 0) return std::nullopt;
  facts.runSeed = static_cast<std::uint64_t>(*seed);
  facts.score = *score;
  facts.ticks = static_cast<std::uint64_t>(*ticks);
  facts.rules = root.member("rules").text();
  return facts;
}

// The simulation is being built beside this seam; until it lands every replay is refused.
ReplayVerdict checkReplay(std::string_view replayJson) {
  ReplayVerdict verdict;
  verdict.reason = readReplayFacts(replayJson) ? "rules" : "malformed";
  return verdict;
}

}  // namespace quibo
