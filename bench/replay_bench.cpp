// How fast a replay is checked: runs recorded from the bot at the hardest level are played again
// with no drawing (what `quibo --replay` and the games server's verifiers do), on one thread and on
// N threads at once. Prints one table; the aims: at least 120 times faster than real time on one
// core, and N threads reaching at least 0.7 × N of one thread's rate (N = cores − 1, at most 8).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/recording_platform.h"
#include "gameplay/run_bot.h"
#include "gameplay/run_start.h"
#include "platform/engine/engine.h"
#include "platform/media/media.h"
#include "replay/recorded_runs.h"
#include "replay/run_seeds.h"
#include "scenes/main_scene.h"
#include "simulation/replay_check.h"
#include "state/playing.h"

namespace {

using namespace quibo;
using Clock = std::chrono::steady_clock;

/// Replays of bot runs at SUPERMAN (20 spare lives: the longest runs), until they hold `ticks` ticks.
std::vector<std::string> recordRuns(std::uint64_t ticks) {
  RecordingPlatform recording = makeRecordingPlatform();
  std::vector<std::string> runs;
  std::uint64_t held = 0;
  recordedRuns().onRecorded = [&](const ReplayDocument& run, const std::string& json) {
    runs.push_back(json);
    held += run.ticks;
  };
  Engine engine;
  RunBot bot;
  bot.startNextRun = [](Engine& e) { startRunDirectly(e); };
  engine.addSystem(bot);
  MediaConfig config;
  config.headless = true;
  config.width = 108;
  config.height = 192;
  std::string error;
  auto media = Media::create(engine, config, error);
  registerMainScene(engine, {.serviceHub = false, .run = true, .menus = false});
  Playing::runningLevelPLAY(6);
  giveNextRunSeed(2026);
  startRunDirectly(engine, true);
  while (held < ticks) engine.runFrame(1.0f / 60.0f);
  media.reset();
  return runs;
}

/// Checks every replay `rounds` times on each of `threads` threads at once; ticks checked per second.
double ticksPerSecond(const std::vector<std::string>& runs, int threads, int rounds, std::uint64_t runTicks) {
  std::atomic<int> failures{0};
  const auto started = Clock::now();
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&] {
      for (int r = 0; r < rounds; ++r)
        for (const std::string& run : runs)
          if (!checkReplay(run).valid) ++failures;
    });
  for (auto& w : workers) w.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  if (failures > 0) std::printf("  %d replays did not match!\n", failures.load());
  return static_cast<double>(runTicks) * rounds * threads / seconds;
}

}  // namespace

int main() {
  const std::vector<std::string> runs = recordRuns(2 * 60 * 60);
  std::uint64_t runTicks = 0;
  for (const auto& run : runs) runTicks += readReplayFacts(run)->ticks;
  std::printf("replays: %zu bot runs at SUPERMAN, %llu ticks (%.1f minutes of play)\n", runs.size(),
              static_cast<unsigned long long>(runTicks), static_cast<double>(runTicks) / 3600.0);
  checkReplay(runs.front());  // the thread's pictures are read once
  const double one = ticksPerSecond(runs, 1, 3, runTicks);
  const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
  const int n = static_cast<int>(std::min(8u, cores - 1));
  const double many = ticksPerSecond(runs, n, 3, runTicks);
  std::printf("| figure | measured | aim | met? |\n|---|---|---|---|\n");
  std::printf("| one thread: game time checked per second of real time | %.0f× (%.0f ticks/s) | ≥ 120× | %s |\n", one / 60.0,
              one, one / 60.0 >= 120.0 ? "yes" : "no");
  std::printf("| %d threads at once against %d × one thread | %.2f × N (%.0f ticks/s) | ≥ 0.70 × N | %s |\n", n, n,
              many / one / n, many, many / one / n >= 0.7 ? "yes" : "no");
  return 0;
}
