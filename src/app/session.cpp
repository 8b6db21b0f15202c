#include "app/session.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/engine/random.h"
#include "platform/io/app_paths.h"
#include "boot/content_base.h"
#include "gameplay/run_bot.h"
#include "gameplay/run_start.h"
#include "menus/ui.h"
#include "platform/io/device.h"
#include "platform/io/http_client.h"
#include "platform/services/platform_services.h"
#include "scenes/game_scenes.h"
#include "services/sound_manager.h"
#include "platform/io/preference_store.h"
#include "state/preference_keys.h"

namespace quibo {

namespace {
// Set by SIGINT or SIGTERM: the loop ends after the frame, through the quit handlers.
std::atomic<bool> stopSignalled{false};
extern "C" void onStopSignal(int) { stopSignalled.store(true); }

/// The service hub's counters and the ads it holds ready (empty before the main scene exists).
nlohmann::ordered_json hubReport() {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  const SoundManager* hub = SoundManager::Instance();
  if (!hub) return out;
  out["intDays"] = hub->dayCounter();
  out["intPlays"] = hub->daysPlayed();
  out["QuiboNow"] = preferences().getString(prefkeys::kNow, "-");
  out["rewardedVideoReady"] = hub->isRewardedVideoReady();
  out["interstitialLoaded"] = hub->isInterstitialLoaded();
  out["isAndroidUserReview"] = hub->isAndroidUserReview;
  return out;
}
}  // namespace

Session::Session(CommandLine commandLine) : commandLine_(std::move(commandLine)) {}

Session::~Session() = default;

bool Session::setUp() {
  if (commandLine_.seed) random().seed(*commandLine_.seed);

  AppPaths paths;
  paths.dataDir = commandLine_.dataDir.empty() ? defaultDataDir() : std::filesystem::path(commandLine_.dataDir);
  paths.assetsDir = commandLine_.assetsDir.empty() ? defaultAssetsDir() : std::filesystem::path(commandLine_.assetsDir);
  setAppPaths(paths);
  setPreferences(paths.dataDir.empty() ? PreferenceStore::inMemory() : PreferenceStore::open(paths.dataDir));
  if (!commandLine_.contentBase.empty()) setContentBase(commandLine_.contentBase);
  // The store must reach the disk before the process can end.
  engine_.onQuit([] { preferences().flush(); });

  if (!commandLine_.inputFile.empty()) {
    std::ifstream file(commandLine_.inputFile, std::ios::binary);
    if (!file) {
      std::cerr << "quibo: cannot read the input script " << commandLine_.inputFile << "\n";
      return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    if (!feeder_.script.parse(text.str(), error)) {
      std::cerr << "quibo: " << commandLine_.inputFile << ": " << error << "\n";
      return false;
    }
  }
  connectServices(paths);
  engine_.addSystem(services_);
  report_.addSection("services", [] { return servicesReport(); });
  report_.addSection("hub", [] { return hubReport(); });
  report_.addSection("http", [] { return httpClient().requestLog(); });
  engine_.addSystem(feeder_);  // before the media's systems, so a scripted click lands in its frame

  MediaConfig media;
  media.headless = commandLine_.headless;
  media.fullscreen = commandLine_.fullscreen;
  media.assetsDir = paths.assetsDir;
  media.placement = savedWindowPlacement();
  std::string error;
  media_ = Media::create(engine_, media, error);
  if (!media_) {
    std::cerr << "quibo: " << error << "\n";
    return false;
  }
  engine_.onQuit([this] { saveWindowPlacement(); });
  for (const auto& shot : commandLine_.screenshots) media_->scheduleScreenshot(shot.frame, shot.path);

  registerGameScenes(engine_);
  if (commandLine_.bot) {
    auto bot = std::make_unique<RunBot>();
    // Between runs the bot presses the menu's play control, as a player would.
    bot->startNextRun = [](Engine&) {
      if (UI* ui = UI::Instance()) ui->pressPlay();
    };
    engine_.addSystem(*bot);
    bot_ = std::move(bot);
  }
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

namespace {
// The window's place on the desktop, kept between sessions beside the game's own settings.
constexpr const char* kWindowKeys[] = {"desktopWindowX", "desktopWindowY", "desktopWindowWidth", "desktopWindowHeight"};
}  // namespace

std::optional<WindowPlacement> Session::savedWindowPlacement() const {
  const PreferenceStore& prefs = preferences();
  for (const char* key : kWindowKeys)
    if (!prefs.hasKey(key)) return std::nullopt;
  return WindowPlacement{prefs.getInt(kWindowKeys[0]), prefs.getInt(kWindowKeys[1]), prefs.getInt(kWindowKeys[2]),
                         prefs.getInt(kWindowKeys[3])};
}

void Session::saveWindowPlacement() {
  const auto placement = media_ ? media_->display().windowPlacement() : std::nullopt;
  if (!placement) return;
  PreferenceStore& prefs = preferences();
  prefs.setInt(kWindowKeys[0], placement->x);
  prefs.setInt(kWindowKeys[1], placement->y);
  prefs.setInt(kWindowKeys[2], placement->width);
  prefs.setInt(kWindowKeys[3], placement->height);
  prefs.flush();
}

void Session::ServicePump::pumpEvents(Engine& engine) {
  httpClient().poll();
  updatePlatformServices(engine.time().unscaledDeltaTime());
}

void Session::connectServices(const AppPaths& paths) {
  // Headless runs record what they would start (viewers, notifications) but start nothing.
  const bool launches = !commandLine_.headless;
  setDevice(std::make_unique<DesktopDevice>(launches));
  DesktopServicesSettings settings;
  settings.dataDir = paths.dataDir;
  settings.ads.mode = parseAdsMode(commandLine_.ads).value_or(AdsMode::House);
  settings.launchesPrograms = launches;
  installPlatformServices(makeDesktopServices(settings));
}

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
  std::cerr << "quibo: cannot write the report " << commandLine_.reportFile << "\n";
  return false;
}

}  // namespace quibo
