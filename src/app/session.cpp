#include "app/session.h"

#include <atomic>
#include <csignal>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "app/desktop_platform.h"
#include "gameplay/run_bot.h"
#include "gameplay/run_start.h"
#include "menus/ui.h"
#include "platform/io/preference_store.h"
#include "scenes/game_scenes.h"
#include "state/preference_keys.h"

namespace quibo {

namespace {
// Set by SIGINT or SIGTERM: the loop ends after the frame, through the quit handlers.
std::atomic<bool> stopSignalled{false};
extern "C" void onStopSignal(int) { stopSignalled.store(true); }

// The window's place on the desktop, kept between sessions beside the game's own settings.
constexpr const char* kWindowKeys[] = {"desktopWindowX", "desktopWindowY", "desktopWindowWidth", "desktopWindowHeight"};
}  // namespace

Session::Session(CommandLine commandLine) : commandLine_(std::move(commandLine)) {}

Session::~Session() = default;

bool Session::setUp() {
  buildPlatform();
  if (!readInputScript() || !openMedia()) return false;
  registerGameScenes(engine_);
  addBot();
  return enterFirstScene();
}

void Session::buildPlatform() {
  DesktopPlatformSettings settings;
  settings.dataDir = commandLine_.dataDir;
  settings.assetsDir = commandLine_.assetsDir;
  settings.contentBase = commandLine_.contentBase;
  settings.language = commandLine_.language;
  settings.ads = commandLine_.ads;
  settings.headless = commandLine_.headless;
  platform_ = makeDesktopPlatform(settings);
  // Every session plays its own game unless a seed is given; the report names the seed used, so any
  // session can be played again with --seed. A drawn seed has 53 bits, which every JSON reader (a
  // browser's too) reads back exactly.
  std::random_device entropy;
  const std::uint64_t drawn = (std::uint64_t{entropy()} << 32 | std::uint64_t{entropy()}) & ((std::uint64_t{1} << 53) - 1);
  const std::uint64_t seed = commandLine_.seed.value_or(drawn);
  platform_->random().seed(seed);
  report_.addSection("seed", [seed] { return nlohmann::ordered_json(seed); });
  // The store must reach the disk before the process can end.
  engine_.onQuit([this] {
    platform_->preferences().flush();
    platform_->preferences().waitForWrites();
  });
  engine_.addSystem(pump_);
  report_.addPlatformSections(*platform_);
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
  media.assetsDir = platform_->paths().assetsDir;
  media.placement = savedWindowPlacement();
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
  for (const char* key : kWindowKeys)
    if (!prefs.hasKey(key)) return std::nullopt;
  return WindowPlacement{prefs.getInt(kWindowKeys[0]), prefs.getInt(kWindowKeys[1]), prefs.getInt(kWindowKeys[2]),
                         prefs.getInt(kWindowKeys[3])};
}

void Session::saveWindowPlacement() {
  const auto placement = media_ ? media_->display().windowPlacement() : std::nullopt;
  if (!placement) return;
  PreferenceStore& prefs = platform_->preferences();
  prefs.setInt(kWindowKeys[0], placement->x);
  prefs.setInt(kWindowKeys[1], placement->y);
  prefs.setInt(kWindowKeys[2], placement->width);
  prefs.setInt(kWindowKeys[3], placement->height);
  prefs.flush();
}

void Session::PlatformPump::pumpEvents(Engine& engine) { platform().update(engine.time().unscaledDeltaTime()); }

int Session::run() {
  const float frameTime = commandLine_.frameTime;
  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);
  while (!engine_.isQuitRequested() && !stopSignalled.load()) {
    if (commandLine_.frames && engine_.time().frameCount() >= *commandLine_.frames) break;
    engine_.runFrame(media_->nextFrameTime(frameTime));
  }
  return finish() ? 0 : 1;
}

bool Session::finish() {
  engine_.requestQuit();  // runs the quit handlers: the store is flushed
  if (commandLine_.reportFile.empty()) return true;
  if (report_.write(engine_, commandLine_.reportFile)) return true;
  std::cerr << "quibo: cannot write the report " << commandLine_.reportFile.string() << "\n";
  return false;
}

}  // namespace quibo
