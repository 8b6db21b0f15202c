#pragma once

#include "replay/replay_document.h"
#include "simulation/replay_check.h"

namespace quibo {

/// The longest run a replay may claim: an hour of ticks. A longer claim is refused unsimulated.
inline constexpr std::uint64_t kLongestReplayTicks = 60ull * 60ull * 60ull;

/// Plays a replay's run again with the game's own code, on a platform of its own made for it on
/// this thread (in memory, offline, no display, no audio device), feeding the recorded taps and
/// pauses on their ticks, and compares what it reaches with what the replay claims. The run's
/// pictures are read once per thread and kept for later replays.
ReplayVerdict simulateReplay(const ReplayDocument& replay);

}  // namespace quibo
