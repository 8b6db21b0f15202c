#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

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

/// Entry `index` of one of the tables above. Heights and stored levels pass through unbounded: an
/// index outside the table reads its nearest entry.
inline float entry(const std::array<float, 10>& table, int index) {
  return table[static_cast<std::size_t>(std::clamp(index, 0, 9))];
}

/// The controller's base speed (mainSpeed), in units per second.
inline constexpr float kMainSpeed = 3.68f;
// The hero's and the camera's moves, as multiples of the base speed.
/// The first frame tick of a jump or of a fall.
inline constexpr float kFirstStepFactor = 12.0f;
/// The rest of a jump.
inline constexpr float kRiseFactor = 4.0f;
/// The rest of a fall.
inline constexpr float kDescentFactor = 6.0f;
/// The first step of a push-back by a wall, and the hero sinking into the water.
inline constexpr float kPushBackStartFactor = 8.0f;
inline constexpr float kSinkFactor = 8.0f;
/// The glide of a push-back after its first step.
inline constexpr float kPushBackFactor = 3.0f;
/// The camera following the hero up or down.
inline constexpr float kCameraFactor = 2.0f;
/// A push-back carries the hero this many hero sizes to the left.
inline constexpr float kPushBackHeroSizes = 2.0f;
/// A rising hero has arrived within this distance of its target; a falling hero and the camera
/// within kArrival.
inline constexpr float kRiseArrival = 0.01f;
inline constexpr float kArrival = 0.001f;

/// The rows' test of what lies under the hero runs from this height up; below it only the hero's
/// contacts act.
inline constexpr int kRowTestHeight = 3;
/// A completed rise to this height moves no row: the ring has a row below the hero from height 2 on.
inline constexpr int kNoRingStepHeight = 1;
/// Each height of a row adds this much to its scroll speed.
inline constexpr float kSpeedPerHeight = 3.0f;
/// Two row pieces overlap by this much, so that no seam shows between them.
inline constexpr float kPieceOverlap = 0.001f;

/// Fastest a row or a debris piece ever scrolls; while the run is lost, a row faster than
/// kRestartLimit slows to kRestartOther, the hero's row and the debris to kRestartHero.
inline constexpr float kMaxRowSpeed = 68.0f;
inline constexpr float kRestartLimit = 2.68f;
inline constexpr float kRestartOther = 2.68f;
inline constexpr float kRestartHero = 1.268f;

/// The scenery: the near and middle mountains drift at the base speed divided by these while the
/// hero is at kMountainHeight or lower.
inline constexpr float kNearMountainDivisor = 18.0f;
inline constexpr float kMiddleMountainDivisor = 33.0f;
inline constexpr int kMountainHeight = 3;
/// The clouds' speeds, in units per second, and the heights above which each starts to move.
inline constexpr float kCloud1Speed = 0.368f;
inline constexpr float kCloud2Speed = 0.1268f;
inline constexpr int kCloud1Height = 3;
inline constexpr int kCloud2Height = 5;

/// Slow motion returns towards time scale 1 by this much per frame tick.
inline constexpr float kSlowMotionStep = 0.01689f;
/// Seconds of scaled time between a lost run and the reload in menu mode.
inline constexpr float kRestartDelay = 2.1689f;
/// Playing::timeBrickDown counts seconds up to this; the wall crash sounds again only once it has
/// reached kCrashSoundGap since the last crash.
inline constexpr float kBrickTimerCap = 0.3f;
inline constexpr float kCrashSoundGap = 0.268f;
/// Seconds that an explosion piece and a falling wall brick live.
inline constexpr float kExplosionLife = 2.0f;
inline constexpr float kWallBrickLife = 1.0f;

}  // namespace quibo::tables
