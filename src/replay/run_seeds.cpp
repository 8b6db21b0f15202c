/*
 * Decides the seed and id of each run that begins. beginRun() tries a ticket first, then a seed
 * left by giveNextRunSeed(), then one derived from the session's seed; the pending seed and the
 * run count live in the session state that these calls share.
 */
#include "replay/run_seeds.h"

#include <optional>

#include "platform/platform_context.h"
#include "platform/services/games_service.h"
#include "replay/replay_document.h"

namespace quibo {

namespace {

struct SessionRuns {
  std::optional<std::uint64_t> givenSeed;
  std::uint64_t begun = 0;
};

std::uint64_t splitmix64(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

constexpr std::uint64_t kBelow53Bits = (std::uint64_t{1} << 53) - 1;

}  // namespace

std::uint64_t derivedRunSeed(std::uint64_t sessionSeed, std::uint64_t runNumber) {
  // The multiplier is odd, so different run numbers stay different modulo 2^64 before the mixing;
  // run 0 adds nothing to the mixed session seed.
  return splitmix64(splitmix64(sessionSeed) ^ (runNumber * 0xd1b54a32d192ed03ull)) & kBelow53Bits;
}

void giveNextRunSeed(std::uint64_t seed) { platform().sessionState<SessionRuns>().givenSeed = seed; }

RunIdentity beginRun() {
  SessionRuns& runs = platform().sessionState<SessionRuns>();
  // Counted for ticketed runs too, so a derived seed depends on the run's place in the session.
  const std::uint64_t number = runs.begun++;
  RunIdentity run;
  if (auto ticket = platform().games().takeRunTicket()) {
    run.seed = ticket->runSeed & kBelow53Bits;
    run.runId = std::move(ticket->runId);
    run.ticketed = true;
    // Returns before the given seed is looked at, which therefore waits for the next run without a
    // ticket.
    return run;
  }
  if (runs.givenSeed) {
    run.seed = *runs.givenSeed;
    runs.givenSeed.reset();
  } else {
    run.seed = derivedRunSeed(platform().sessionSeed(), number);
  }
  // A run without a ticket names itself: different for every run of every session.
  run.runId = "local-" + hashText(splitmix64(platform().sessionSeed() ^ splitmix64(number + 1))) + "-" + std::to_string(number);
  return run;
}

}  // namespace quibo
