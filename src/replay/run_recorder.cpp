/*
 * Turns a run into a ReplayDocument while it is played. created() stores its identity and starting
 * state, frameTick() adds taps, pauses and hashes by tick number, and finish() closes the replay
 * and passes it on as JSON. recording_ gates the ticks: it is set once a run begins outside menu
 * mode and cleared by finish(), so later ticks add nothing.
 */
#include "replay/run_recorder.h"

#include <type_traits>

#include "gameplay/main_cam.h"
#include "platform/engine/engine.h"
#include "platform/platform_context.h"
#include "platform/services/games_service.h"
#include "replay/recorded_runs.h"
#include "replay/rules_identity.h"
#include "replay/run_seeds.h"
#include "replay/run_state_hash.h"
#include "state/playing.h"

namespace quibo {

namespace {
struct SessionRecordedRuns {
  RecordedRuns runs;
};
}  // namespace

RecordedRuns& recordedRuns() { return platform().sessionState<SessionRecordedRuns>().runs; }

void RunRecorder::created() {
  if (Playing::boolStart()) return;  // menu mode: no run
  const RunIdentity run = beginRun();
  platform().runRandom().seed(run.seed);
  recording_ = true;
  replay_ = {};
  replay_.rules = rulesIdentity();
  replay_.build = QUIBO_VERSION_NAME;
  replay_.runId = run.runId;
  replay_.ticketed = run.ticketed;
  replay_.runSeed = run.seed;
  // Numbers and the GAME_STATE enum go in as doubles under their store names; a value of another
  // type is left out.
  Playing::visitAll([&](const char* name, const auto& value) {
    using T = std::decay_t<decltype(value)>;
    if constexpr (std::is_same_v<T, GAME_STATE>) {
      replay_.start.emplace_back(name, static_cast<double>(static_cast<int>(value)));
    } else if constexpr (std::is_arithmetic_v<T>) {
      replay_.start.emplace_back(name, static_cast<double>(value));
    }
  });
  const Time& time = engine().time();
  replay_.clock = time.time();
  replay_.timeScale = time.nextTimeScale();
  replay_.paused = time.nextPaused();
  // Starting from the noted pause keeps a run that begins paused from adding a pause entry at its
  // first tick.
  wasPaused_ = replay_.paused;
}

void RunRecorder::frameTick() {
  if (!recording_ || !controller) return;
  // Counted before anything is noted, so the first recorded tick is 1.
  ++tick_;
  Engine& e = engine();
  const bool paused = e.time().isPaused();
  if (paused != wasPaused_) {
    if (paused) {
      // The 0 stays if the run ends while paused. A pause seen at tick 40 and a resume at 55 give
      // {40, 55}: ticks 40 to 54 were paused.
      replay_.pauses.push_back({tick_, 0});
    } else if (!replay_.pauses.empty()) {
      replay_.pauses.back().to = tick_;
    }
    wasPaused_ = paused;
  }
  // Whatever the controller made of it: a replay that taps on the same ticks plays the same run.
  if (e.input().tapped()) replay_.taps.push_back(tick_);
  if (tick_ % ReplayDocument::kHashEvery == 0) replay_.hashes.push_back({tick_, runStateHash(*controller)});
  // The controller has ended the run in this tick: the main scene reloads in menu mode.
  if (Playing::boolStart() && Playing::mainState() == GAME_STATE::GAME_INIT) finish();
}

void RunRecorder::finish() {
  recording_ = false;
  replay_.score = Playing::myScore();
  replay_.ticks = tick_;
  // The closing hash is added unless this tick already has one: 1250 ticks give hashes at 600,
  // 1200 and 1250, while 1200 ticks give just 600 and 1200.
  if (replay_.hashes.empty() || replay_.hashes.back().tick != tick_) replay_.hashes.push_back({tick_, runStateHash(*controller)});
  const std::string json = replay_.toJson();
  if (RecordedRuns& runs = recordedRuns(); runs.onRecorded) runs.onRecorded(replay_, json);
  platform().games().runFinished(json);
}

}  // namespace quibo
