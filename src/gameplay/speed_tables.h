#pragma once

#include <array>

namespace quibo::tables {

/// Playback speed of the hero's animation by the hero's height (capped at 9).
inline constexpr std::array<float, 10> kFloatAnimatePlay{1.68f, 2.23f, 2.68f, 3.12f, 3.86f,
                                                         4.23f, 4.86f, 5.86f, 6.86f, 8.86f};
/// Multiplier of that speed by the difficulty level being played.
inline constexpr std::array<float, 10> kFloatAnimateLevel{1.0f, 1.168f, 1.368f, 1.368f, 1.368f,
                                                          1.368f, 1.368f, 1.368f, 1.368f, 1.368f};
/// Base scroll speed of the rows by the level window, in units per second.
inline constexpr std::array<float, 10> kSpeedLevel{1.68f, 3.68f, 6.68f, 9.68f, 11.68f,
                                                   16.68f, 18.68f, 28.68f, 39.68f, 51.68f};
/// Time scale right after an explosion by the hero's height (capped at 9).
inline constexpr std::array<float, 10> kTimeScaleBOOM{1.0f, 1.0f, 1.0f, 0.668f, 0.568f,
                                                      0.468f, 0.368f, 0.268f, 0.168f, 0.068f};

/// Fastest a row or a debris piece ever scrolls; while the run is lost, a row faster than
/// kRestartLimit slows to kRestartOther, the hero's row and the debris to kRestartHero.
inline constexpr float kMaxRowSpeed = 68.0f;
inline constexpr float kRestartLimit = 2.68f;
inline constexpr float kRestartOther = 2.68f;
inline constexpr float kRestartHero = 1.268f;

/// Slow motion returns towards time scale 1 by this much per frame tick.
inline constexpr float kSlowMotionStep = 0.01689f;
/// Seconds of scaled time between a lost run and the reload in menu mode.
inline constexpr float kRestartDelay = 2.1689f;

}  // namespace quibo::tables
