#include "replay/rules_identity.h"

#include <string_view>

#include "gameplay/run_rules.h"
#include "gameplay/run_start.h"
#include "gameplay/speed_tables.h"
#include "platform/engine/time.h"
#include "replay/fnv_hash.h"
#include "replay/replay_document.h"

namespace quibo {

namespace {

// Raised whenever a rule changes in code rather than in a table (a replay of the old rules would
// then be checked against the new ones).
constexpr std::string_view kRulesRevision = "rules 1";

std::string identity() {
  FnvHash h;
  h.add(kRulesRevision);
  h.add(std::string_view(QUIBO_VERSION_NAME));
  h.add(Time::kTick);
  h.add(Time::kFixedStep);
  h.add(Time::kMaxTicksPerFrame);
  h.add(Time::kMaxStepsPerFrame);
  h.add(tables::kFloatAnimatePlay);
  h.add(tables::kFloatAnimateLevel);
  h.add(tables::kSpeedLevel);
  h.add(tables::kTimeScaleBOOM);
  for (float v : {tables::kMainSpeed, tables::kFirstStepFactor, tables::kRiseFactor, tables::kDescentFactor,
                  tables::kPushBackStartFactor, tables::kSinkFactor, tables::kPushBackFactor, tables::kCameraFactor,
                  tables::kPushBackHeroSizes, tables::kRiseArrival, tables::kArrival, tables::kSpeedPerHeight,
                  tables::kPieceOverlap, tables::kMaxRowSpeed, tables::kRestartLimit, tables::kRestartOther,
                  tables::kRestartHero, tables::kSlowMotionStep, tables::kRestartDelay, tables::kBrickTimerCap,
                  kExplosionReachDivisor, kSecondBrickHeroSizes})
    h.add(v);
  for (int v : {tables::kRowTestHeight, tables::kNoRingStepHeight, kBrickExplosionHeight, kFullExplosionHeight})
    h.add(v);
  for (int level = 0; level < 7; ++level) h.add(levelLives(level));
  return hashText(h.value());
}

}  // namespace

const std::string& rulesIdentity() {
  static const std::string id = identity();  // made once, thread-safely; never changes
  return id;
}

}  // namespace quibo
