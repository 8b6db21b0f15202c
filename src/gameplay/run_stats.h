#pragma once

namespace quibo::stats {

/// Counters that the run adds to Engine::stats() for the session's report.
inline constexpr const char* kRunsStarted = "runsStarted";
inline constexpr const char* kRunsEnded = "runsEnded";
/// The highest height (runningLevel) reached in any run of the session.
inline constexpr const char* kMaxRunningLevel = "maxRunningLevel";

}  // namespace quibo::stats
