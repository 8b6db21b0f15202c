#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/recording_platform.h"
#include "menus/ui.h"
#include "platform/desktop/desktop_services.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/desktop/curl_http_client.h"
#include "platform/io/device.h"
#include "platform/io/device_language.h"
#include "platform/io/preference_store.h"
#include "platform/media/media.h"
#include "platform/media/ui_image.h"
#include "platform/media/ui_input.h"
#include "platform/media/ui_text.h"
#include "platform/platform_context.h"
#include "scenes/menu_scene.h"
#include "services/games_server.h"
#include "services/sound_manager.h"
#include "state/playing.h"
#include "support/temp_dir.h"

namespace quibo::testing {

constexpr float kFrame = 1.0f / 50.0f;  // one physics step per frame: ticks and frames line up

/// Scripted clicks by object name, fed in the event step before the UI's press handling; and the
/// platform services advanced by the frame's time, as the game's frame loop does.
class ClickFeed : public EngineSystem {
 public:
  std::vector<std::string> next;
  std::vector<Vec2> presses;  // input pixels, origin at the top left
  std::vector<std::string> keys;  // pressed and released within the frame
  std::vector<std::string> typed;  // text committed, as the keyboard or an input method types it
  std::optional<std::string> composing;  // an input method's composition
  void pumpEvents(Engine& engine) override {
    platform().update(engine.time().unscaledDeltaTime());
    for (const std::string& name : next) engine.input().scriptedClick(name);
    for (Vec2 at : presses) engine.input().mouseButtonDown(at);
    for (const std::string& key : keys) {
      engine.input().keyDown(key);
      engine.input().keyUp(key);
    }
    for (std::string& text : typed) engine.input().textTyped(std::move(text));
    if (composing) engine.input().textComposed(*composing);
    next.clear();
    presses.clear();
    keys.clear();
    typed.clear();
    composing.reset();
  }
};

/// The desktop's own services in the session's data directory, so that the house ad, the rating card
/// and the leaderboard draw their real cards; ads load in 0.1 s and the rewarded one runs
/// `rewardedSeconds`; nothing is handed to other programs.
inline PlatformServices desktopMenuServices(const AppPaths& paths, double rewardedSeconds) {
  DesktopServicesSettings settings;
  settings.dataDir = paths.dataDir;
  settings.ads.loadSeconds = 0.1;
  settings.ads.rewardedSeconds = rewardedSeconds;
  settings.launchesPrograms = false;
  return makeDesktopServices(settings);
}

/// A games server on 127.0.0.1 (the test's double of the API) and the desktop's services signed in
/// to it, for the leaderboard card's online parts: spans, pending runs, the display name.
struct OnlineMenuServices {
  GamesServer server;
  CurlHttpClient http;

  std::function<PlatformServices(const AppPaths&)> services(std::string language = "EN") {
    return [this, language](const AppPaths& paths) {
      DesktopServicesSettings settings;
      settings.dataDir = paths.dataDir;
      settings.launchesPrograms = false;
      settings.games = {server.address(), language};
      settings.http = &http;
      return makeDesktopServices(settings);
    };
  }
  /// Runs frames of `frame` (with the answers that came in) until `done` holds; false when it never
  /// does within a few seconds of answers.
  template <typename Frame>
  bool frameUntil(const std::function<bool()>& done, Frame frame) {
    for (int i = 0; i < 2000 && !done(); ++i) {
      http.wait(std::chrono::milliseconds(5));
      http.poll();
      frame();
    }
    return done();
  }
};

struct MenuOptions {
  /// Fills the store before Playing is initialised from it, as a previous process would have.
  std::function<void(PreferenceStore&)> seed{};
  /// Objects of the scene built before the menus.
  SceneBuilder extraScene{};
  /// The headless media layer (renderer, Box2D contacts) runs every frame, drawing at width × height.
  bool drawn = false;
  int width = 540;
  int height = 960;
  /// Drawn frames judge their texts' contrast (Stats::lowestTextContrast).
  bool measureContrast = false;
  SystemLanguage language = SystemLanguage::English;
  /// The platform's services; empty: recording doubles.
  std::function<PlatformServices(const AppPaths&)> services{};
};

/// A main scene with the menu (and what `extraScene` adds), on a fresh recording platform: a real
/// preference file in a fresh directory, recording doubles of the device (online, in the options'
/// language) and, unless the options give others, of the platform services.
class MenuSession {
 public:
  explicit MenuSession(const MenuOptions& options = {})
      : recording(makeRecordingPlatform({.dataDir = dir.path(),
                                         .assetsDir = QUIBO_SOURCE_DIR "/assets",
                                         .language = options.language,
                                         .services = options.services})),
        services(recording.services),
        device(recording.device) {
    if (options.seed) options.seed(platform().preferences());
    platform().preferences().flush();
    engine.addSystem(feed);
    if (options.drawn) {
      MediaConfig config;
      config.headless = true;
      config.assetsDir = platform().paths().assetsDir;
      config.width = options.width;
      config.height = options.height;
      config.measureContrast = options.measureContrast;
      std::string error;
      media = Media::create(engine, config, error);
      EXPECT_TRUE(media) << error;
    } else {
      engine.addSystem(uiInput);
    }
    engine.registerScene("Main", [extraScene = options.extraScene](Engine& e) {
      if (extraScene) extraScene(e);
      buildMenuContent(e);
    });
    engine.loadSceneNow("Main");
    frame();
  }
  ~MenuSession() { media.reset(); }

  void frame(int count = 1, float dt = kFrame) {
    for (int i = 0; i < count; ++i) engine.runFrame(dt);
  }
  void seconds(float s) { frame(static_cast<int>(s / kFrame + 0.5f)); }
  void click(const std::string& name) {
    feed.next.push_back(name);
    frame();
  }

  void key(const std::string& name) {
    feed.keys.push_back(name);
    frame();
  }
  void type(const std::string& text) {
    feed.typed.push_back(text);
    frame();
  }
  void compose(const std::string& text) {
    feed.composing = text;
    frame();
  }

  /// Ends the run as the controller ends it: the main scene loads again with the menu after a run,
  /// loaded at the end of the next frame and started in the one after.
  void endRunToTheMenu() {
    Playing::boolStart(true);
    Playing::mainState(GAME_STATE::GAME_INIT);
    engine.loadScene("Main");
    frame(2);
  }

  /// A press at a screen position; true when the frame saw it as a gameplay tap.
  bool pressAt(Vec2 inputPosition) {
    feed.presses.push_back(inputPosition);
    frame();
    return engine.input().tapped();
  }

  UI& ui() { return *UI::Instance(); }
  /// The first object of that name, active or not.
  GameObject& object(const std::string& name) {
    GameObject* found = nullptr;
    engine.forEachObject([&](GameObject& o) {
      if (!found && o.name() == name) found = &o;
    });
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  bool shown(const std::string& name) { return object(name).activeInHierarchy(); }
  /// What a fresh process would read from the preference file.
  int stored(const std::string& key, int fallback = -999) {
    return PreferenceStore::open(dir.path())->getInt(key, fallback);
  }

  TempDir dir;
  RecordingPlatform recording;
  RecordingServices& services;
  RecordingDevice* device;
  Engine engine;
  ClickFeed feed;
  UiInputSystem uiInput;
  std::unique_ptr<Media> media;
};

}  // namespace quibo::testing
