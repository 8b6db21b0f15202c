#include "app/session.h"

#include <atomic>
#include <csignal>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "gameplay/run_bot.h"
#include "gameplay/run_start.h"
#include "menus/ui.h"
#include "platform/io/bundled_skins.h"
#include "platform/io/files.h"
#include "replay/recorded_runs.h"
#include "platform/io/preference_store.h"
#include "scenes/game_scenes.h"
#include "state/preference_keys.h"

namespace quibo {

namespace {
// Set by SIGINT or SIGTERM: the loop ends after the frame, through the quit handlers.
std::atomic<bool> stopSignalled{false};
extern "C" void onStopSignal(int) { stopSignalled.store(true); }
}  // namespace

Session::Session(CommandLine commandLine, PlatformBuilder buildPlatform)
    : commandLine_(std::move(commandLine)), makePlatform_(std::move(buildPlatform)) {}

Session::~Session() = default;

bool Session::setUp() {
  buildPlatform();
  if (!readInputScript() || !openMedia()) return false;
  registerGameScenes(engine_);
  addBot();
  return enterFirstScene();
}

void Session::buildPlatform() {
  platform_ = makePlatform_(commandLine_);
  // Before the boot, and before anything of the session reads the data directory's cache.
  if (!commandLine_.bundledSkinsDir.empty()) seedSpriteCache(commandLine_.bundledSkinsDir, platform_->paths().dataDir);
  // Every session plays its own game unless a seed is given; the report names the seed used, so any
  // session can be played again with --seed. A drawn seed has 53 bits, which every JSON reader (a
  // browser's too) reads back exactly.
  std::random_device entropy;
  const std::uint64_t drawn = (std::uint64_t{entropy()} << 32 | std::uint64_t{entropy()}) & ((std::uint64_t{1} << 53) - 1);
  const std::uint64_t seed = commandLine_.seed.value_or(drawn);
  platform_->seedSession(seed);
  // Headless, work spread over frames (the boot's downloads) is timed by the game's ticks: a boot
  // takes the same frames on any machine. A window or a page keeps the real clock.
  if (commandLine_.headless)
    platform_->monotonicClock().setSource(
        [this] { return MonotonicClock::afterTicks(engine_.time().tickCount(), Time::kTick); });
  report_.addSection("seed", [seed] { return nlohmann::ordered_json(seed); });
  // The store must reach the disk before the process can end.
  engine_.onQuit([this] {
    platform_->preferences().flush();
    platform_->preferences().waitForWrites();
  });
  engine_.addSystem(pump_);
  report_.addPlatformSections(*platform_);
  recordRuns();
}

void Session::recordRuns() {
  if (commandLine_.recordRunsDir.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(commandLine_.recordRunsDir, ec);
  // Each finished run's replay, as a file of its own and in the report.
  auto recorded = std::make_shared<nlohmann::ordered_json>(nlohmann::ordered_json::array());
  recordedRuns().onRecorded = [this, recorded](const ReplayDocument&, const std::string& json) {
    const auto number = recorded->size() + 1;
    const auto path = commandLine_.recordRunsDir / ("run-" + std::to_string(number) + ".json");
    if (!writeFileAtomically(path, json)) std::cerr << "quibo: cannot write the replay " << path.string() << "\n";
    recorded->push_back(nlohmann::ordered_json::parse(json, nullptr, false));
  };
  report_.addSection("recordedRuns", [recorded] { return *recorded; });
}

bool Session::readInputScript() {
  if (commandLine_.inputFile.empty()) return true;
  std::ifstream file(commandLine_.inputFile, std::ios::binary);
  if (!file) {
    std::cerr << "quibo: cannot read the input script " << commandLine_.inputFile.string() << "\n";
    return false;
  }
  std::stringstream text;
  text << file.rdbuf();
  std::string error;
  if (!feeder_.script.parse(text.str(), error)) {
    std::cerr << "quibo: " << commandLine_.inputFile.string() << ": " << error << "\n";
    return false;
  }
  return true;
}

bool Session::openMedia() {
  engine_.addSystem(feeder_);  // before the media's systems, so a scripted click lands in its frame
  MediaConfig media;
  media.headless = commandLine_.headless;
  media.fullscreen = commandLine_.fullscreen;
  media.measureContrast = commandLine_.measureContrast;
  media.assetsDir = platform_->paths().assetsDir;
  if (commandLine_.windowSize) {
    media.width = commandLine_.windowSize->width;
    media.height = commandLine_.windowSize->height;
  } else {
    media.placement = savedWindowPlacement();
  }
  std::string error;
  media_ = Media::create(engine_, media, error);
  if (!media_) {
    std::cerr << "quibo: " << error << "\n";
    return false;
  }
  engine_.onQuit([this] { saveWindowPlacement(); });
  for (const auto& shot : commandLine_.screenshots) media_->scheduleScreenshot(shot.frame, shot.path);
  return true;
}

void Session::addBot() {
  if (!commandLine_.bot) return;
  auto bot = std::make_unique<RunBot>();
  // Between runs the bot presses the menu's play control, as a player would.
  bot->startNextRun = [](Engine&) {
    if (UI* ui = UI::Instance()) ui->pressPlay();
  };
  engine_.addSystem(*bot);
  bot_ = std::move(bot);
}

bool Session::enterFirstScene() {
  if (commandLine_.startRun) {
    startRunDirectly(engine_, true);
    return true;
  }
  const std::string first = commandLine_.scene.empty() ? "Boot" : commandLine_.scene;
  if (!engine_.hasScene(first)) {
    std::cerr << "quibo: there is no scene named " << first << "\n";
    return false;
  }
  engine_.loadSceneNow(first);
  return true;
}

std::optional<WindowPlacement> Session::savedWindowPlacement() const {
  const PreferenceStore& prefs = platform_->preferences();
  for (const char* key : prefkeys::kWindowPlacement)
    if (!prefs.hasKey(key)) return std::nullopt;
  return WindowPlacement{prefs.getInt(prefkeys::kWindowPlacement[0]), prefs.getInt(prefkeys::kWindowPlacement[1]), prefs.getInt(prefkeys::kWindowPlacement[2]),
                         prefs.getInt(prefkeys::kWindowPlacement[3])};
}

void Session::saveWindowPlacement() {
  const auto placement = media_ ? media_->display().windowPlacement() : std::nullopt;
  if (!placement) return;
  PreferenceStore& prefs = platform_->preferences();
  prefs.setInt(prefkeys::kWindowPlacement[0], placement->x);
  prefs.setInt(prefkeys::kWindowPlacement[1], placement->y);
  prefs.setInt(prefkeys::kWindowPlacement[2], placement->width);
  prefs.setInt(prefkeys::kWindowPlacement[3], placement->height);
  prefs.flush();
}

void Session::PlatformPump::pumpEvents(Engine& engine) { platform().update(engine.time().runningDeltaTime()); }

int Session::run() {
  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);
  while (runFrame()) {
  }
  return finish() ? 0 : 1;
}

bool Session::runFrame() {
  if (engine_.isQuitRequested() || stopSignalled.load()) return false;
  if (commandLine_.frames && engine_.time().frameCount() >= *commandLine_.frames) return false;
  engine_.runFrame(media_->nextFrameTime(commandLine_.frameTime));
  return true;
}

std::string Session::reportText() { return report_.make(engine_).dump(2); }

bool Session::finish() {
  engine_.requestQuit();  // runs the quit handlers: the store is flushed
  if (commandLine_.reportFile.empty()) return true;
  if (report_.write(engine_, commandLine_.reportFile)) return true;
  std::cerr << "quibo: cannot write the report " << commandLine_.reportFile.string() << "\n";
  return false;
}

}  // namespace quibo
