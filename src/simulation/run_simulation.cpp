/*
 * Judges a replay by playing its run again and comparing the two recordings. Documents that cannot
 * match are refused before any engine exists. Otherwise the start values, seed and clock are set,
 * the scene is loaded, and the engine is ticked with the recorded input until the run reports its
 * own recording or the claimed ticks are used up. Length, state hashes and score are then compared
 * in that order, and the first mismatch gives the reason.
 */
#include "simulation/run_simulation.h"

#include <algorithm>
#include <optional>

#include "platform/engine/engine.h"
#include "platform/io/app_paths.h"
#include "platform/io/device.h"
#include "platform/io/offline_http_client.h"
#include "platform/io/preference_store.h"
#include "platform/media/physics.h"
#include "platform/media/thread_pictures.h"
#include "platform/platform_context.h"
#include "platform/services/recording_services.h"
#include "replay/recorded_runs.h"
#include "replay/rules_identity.h"
#include "replay/run_seeds.h"
#include "scenes/main_scene.h"
#include "state/playing.h"

namespace quibo {

namespace {

/// A platform that touches nothing outside: the store in memory, no network, services that only
/// note what they were asked; the pictures decoded by the thread's earlier replays.
std::unique_ptr<PlatformContext> makeSimulationPlatform() {
  PlatformContext::Parts parts;
  parts.textures = threadPictures();
  parts.paths = {{}, defaultAssetsDir()};
  parts.preferences = PreferenceStore::inMemory();
  parts.http = std::make_unique<OfflineHttpClient>();
  parts.device = std::make_unique<RecordingDevice>();
  parts.services = makeRecordingServices().first;
  parts.ioMode = IoWorker::Mode::Synchronous;
  return std::make_unique<PlatformContext>(std::move(parts));
}

/// Taps the recorded ticks.
class TapFeed : public EngineSystem {
 public:
  bool tapNow = false;
  void pumpEvents(Engine& engine) override {
    if (tapNow) engine.input().scriptedTap();
  }
};

bool plausibleStart(const ReplayDocument& replay) {
  for (const auto& [name, value] : replay.start) {
    if (name == "levelPLAY" && (value < 0 || value > 4)) return false;
    if (name == "runningLevelPLAY" && (value < 0 || value > 6)) return false;
    if (name == "intHealth" && value < 0) return false;
    // A start value here would carry points into the run that its taps did not earn.
    if ((name == "myScore" || name == "boolStart") && value != 0) return false;
    if (name == "mainState" && value != static_cast<int>(GAME_STATE::GAME_PLAY)) return false;
  }
  return true;
}

}  // namespace

ReplayVerdict simulateReplay(const ReplayDocument& replay) {
  ReplayVerdict verdict;
  if (replay.rules != rulesIdentity()) {
    verdict.reason = "rules";
    return verdict;
  }
  const bool tapsWithin = replay.taps.empty() || replay.taps.back() <= replay.ticks;
  // The last hash must lie on the last tick, so a claim of 600 ticks needs a hash at 600 and the
  // end state is compared too. Looking only at the last tap relies on ascending order.
  if (!tapsWithin || !plausibleStart(replay) || replay.hashes.empty() || replay.hashes.back().tick != replay.ticks) {
    verdict.reason = "malformed";
    return verdict;
  }
  // The limit is 216000 ticks: that many still run, 216001 are refused.
  if (replay.ticks == 0 || replay.ticks > kLongestReplayTicks) {
    verdict.reason = "ticks";
    return verdict;
  }

  // The run's scene, with its pictures, once per thread; a platform of its own for every replay.
  thread_local SceneBuilder runScene = mainSceneBuilder({.serviceHub = false, .run = true, .menus = false});
  // Declared outside the engine's block, so the platform outlives the engine.
  const auto context = makeSimulationPlatform();
  std::optional<ReplayDocument> played;
  recordedRuns().onRecorded = [&](const ReplayDocument& run, const std::string&) { played = run; };
  {
    Engine engine;
    PhysicsSystem physics;
    TapFeed taps;
    engine.addSystem(taps);
    engine.addSystem(physics);
    engine.registerScene("Main", runScene);
    for (const auto& [name, value] : replay.start) Playing::assignNumber(name, value);
    giveNextRunSeed(replay.runSeed);
    engine.restoreClock(replay.clock, replay.timeScale, replay.paused);
    engine.loadSceneNow("Main");

    auto nextTap = replay.taps.begin();
    auto nextPause = replay.pauses.begin();
    // Ends with the run: if it is over at tick 500 of a claimed 600, verdict.ticks stays at 500.
    for (std::uint64_t tick = 1; tick <= replay.ticks && !played; ++tick) {
      // The flag changes before the tick runs, so a pause from 100 to 130 covers ticks 100 to 129.
      // One pause is handled at a time: they must be in order, each starting after the previous
      // one's end.
      if (nextPause != replay.pauses.end()) {
        if (tick == nextPause->from) engine.time().setPaused(true);
        if (tick == nextPause->to) {
          engine.time().setPaused(false);
          ++nextPause;
        }
      }
      // At most one tap is taken per tick, so the recorded ticks must strictly ascend for the
      // iterator to keep pace.
      taps.tapNow = nextTap != replay.taps.end() && *nextTap == tick;
      if (taps.tapNow) ++nextTap;
      engine.runTick();
      verdict.ticks = tick;
    }
    engine.removeSystem(physics);
  }
  if (!played || played->ticks != replay.ticks) {
    verdict.reason = "ticks";  // the run ended earlier, or had not ended by then
    // A run still going has no recording yet, so its score comes from the live state and the hash
    // stays empty.
    verdict.score = played ? played->score : Playing::myScore();
    if (played) verdict.hash = hashText(played->hashes.back().value);
    return verdict;
  }
  verdict.score = played->score;
  verdict.hash = hashText(played->hashes.back().value);
  // Each claimed hash needs an equal one on the same tick; further hashes that the new run
  // recorded are ignored.
  for (const ReplayDocument::Hash& claimed : replay.hashes) {
    const auto reached = std::find_if(played->hashes.begin(), played->hashes.end(),
                                      [&](const ReplayDocument::Hash& h) { return h.tick == claimed.tick; });
    if (reached == played->hashes.end() || reached->value != claimed.value) {
      verdict.reason = "hash";
      return verdict;
    }
  }
  if (played->score != replay.score) {
    verdict.reason = "score";
    return verdict;
  }
  verdict.valid = true;
  return verdict;
}

}  // namespace quibo
