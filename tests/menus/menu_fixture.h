#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "localisation/json_data.h"
#include "menus/ui.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/io/app_paths.h"
#include "platform/io/device.h"
#include "platform/io/device_language.h"
#include "platform/io/preference_store.h"
#include "platform/media/media.h"
#include "platform/media/ui_image.h"
#include "platform/media/ui_input.h"
#include "platform/media/ui_text.h"
#include "platform/services/platform_services.h"
#include "scenes/menu_scene.h"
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
  void pumpEvents(Engine& engine) override {
    updatePlatformServices(engine.time().unscaledDeltaTime());
    for (const std::string& name : next) engine.input().scriptedClick(name);
    for (Vec2 at : presses) engine.input().mouseButtonDown(at);
    for (const std::string& key : keys) {
      engine.input().keyDown(key);
      engine.input().keyUp(key);
    }
    next.clear();
    presses.clear();
    keys.clear();
  }
};

/// The device set to `language` while it lives; English again afterwards.
struct InLanguage {
  explicit InLanguage(SystemLanguage language) {
    overrideDeviceLanguage(language);
    JsonData::reselectLanguageForTesting();
  }
  ~InLanguage() {
    overrideDeviceLanguage(SystemLanguage::English);
    JsonData::reselectLanguageForTesting();
  }
  InLanguage(const InLanguage&) = delete;
  InLanguage& operator=(const InLanguage&) = delete;
};

/// A main scene with the menu (and what `extraScene` adds), on a real preference file in a fresh
/// directory, with fresh recording doubles of the platform services and of the device (online).
/// `seed` fills the store before Playing is initialised from it, as a previous process would have
/// (and may replace the services: it runs before anything of the scene exists).
/// With `drawn`, the headless media layer (renderer, Box2D contacts) runs every frame, drawing at
/// the phone's 540 × 960 or at the size given.
class MenuSession {
 public:
  explicit MenuSession(const std::function<void(PreferenceStore&)>& seed = {},
                       const std::function<void(Engine&)>& extraScene = {}, bool drawn = false, int width = 540,
                       int height = 960)
      : services(installRecordingServices()) {
    auto recordingDevice = std::make_unique<RecordingDevice>();
    device = recordingDevice.get();
    setDevice(std::move(recordingDevice));
    setAppPaths({dir.path(), QUIBO_SOURCE_DIR "/assets"});
    setPreferences(PreferenceStore::open(dir.path()));
    if (seed) seed(preferences());
    preferences().flush();
    Playing::reinitialiseForTesting();
    random().clearScript();
    engine.addSystem(feed);
    if (drawn) {
      MediaConfig config;
      config.headless = true;
      config.assetsDir = appPaths().assetsDir;
      config.width = width;
      config.height = height;
      std::string error;
      media = Media::create(engine, config, error);
      EXPECT_TRUE(media) << error;
    } else {
      engine.addSystem(uiInput);
    }
    engine.registerScene("Main", [extraScene](Engine& e) {
      if (extraScene) extraScene(e);
      buildMenuContent(e);
    });
    engine.loadSceneNow("Main");
    frame();
  }
  ~MenuSession() {
    media.reset();
    setPreferences(PreferenceStore::inMemory());
  }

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

  RecordingServices services;
  RecordingDevice* device = nullptr;
  TempDir dir;
  Engine engine;
  ClickFeed feed;
  UiInputSystem uiInput;
  std::unique_ptr<Media> media;
};

}  // namespace quibo::testing
