#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/recording_platform.h"
#include "boot/boot_loader.h"
#include "boot/content_server.h"
#include "platform/engine/engine.h"
#include "platform/io/device.h"
#include "platform/io/http_client.h"
#include "platform/io/preference_store.h"
#include "scenes/boot_scene.h"
#include "state/playing.h"
#include "support/png_bytes.h"
#include "support/temp_dir.h"

namespace quibo::testing {

/// What one boot showed, read from the loader on every frame while it lived.
struct BootOutcome {
  bool reachedMain = false;
  std::int32_t loadedEntries = -1;
  double countedAt = -1.0;  // when LoadMain was scheduled (the counting step had just run)
  double leftAt = -1.0;     // when the main scene replaced the boot scene
  Vec2 barScale;
};

/// The boot scene in a headless engine, on a recording platform with a fresh data directory (and an
/// in-memory store), packaged assets of the test's own and a content repository on 127.0.0.1. The
/// HTTP limits are short, so that a stall or a passed deadline shows within two seconds.
class BootTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  static HttpLimits shortLimits() {
    HttpLimits limits;
    limits.maxBodyBytes = 256 * 1024;
    limits.lowSpeedBytesPerSecond = 100;
    limits.lowSpeedTime = std::chrono::seconds(1);
    limits.deadline = std::chrono::milliseconds(1500);
    return limits;
  }
  /// A sprite as the repository serves it: a real PNG of skin size, told apart by `tag` (a text chunk).
  static std::string sprite(const std::string& tag = {}) {
    return realPng(36, 18, tag.empty() ? std::string() : pngChunk("tEXt", "id" + std::string(1, '\0') + tag));
  }

  // Polls the HTTP client at the start of every frame, as the game's frame loop does.
  struct HttpPump : EngineSystem {
    void pumpEvents(Engine&) override { platform().http().poll(); }
  };

  void SetUp() override {
    useContentBase(server.base());
    engine.addSystem(pump);
    registerBootScene(engine);
    engine.registerScene("Main", [](Engine&) {});
  }

  /// A fresh platform whose content repository is at `base`; before the boot.
  void useContentBase(const std::string& base) {
    recording = {};
    recording = makeRecordingPlatform({.dataDir = data.path(), .assetsDir = assets.path(), .contentBase = base,
                                       .preferencesInMemory = true, .httpLimits = shortLimits()});
  }

  void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  void catalogue(const std::string& json) { writeFile(assets / "Quibo.json", json); }
  /// The cache file of `key`, laid out as "{data}/{key}.png".
  std::filesystem::path cached(const std::string& key) { return data.path().string() + "/" + key + ".png"; }
  void putInCache(const std::string& key, const std::string& bytes = sprite()) { writeFile(cached(key), bytes); }

  /// Runs the boot until the main scene is loaded (or 20 s of real time pass). `beforeFrame` runs
  /// between frames while the loader lives.
  BootOutcome boot(const std::function<void(BootLoader&)>& beforeFrame = {}) {
    BootOutcome outcome;
    engine.loadSceneNow("Boot");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      if (auto* loader = engine.findComponent<BootLoader>()) {
        outcome.loadedEntries = loader->loadedEntries();
        if (GameObject* bar = engine.find("LoadingBar")) outcome.barScale = bar->localScale();
        if (outcome.countedAt < 0 && engine.timedCalls().pendingCount() > 0) outcome.countedAt = engine.time().time();
        if (beforeFrame) beforeFrame(*loader);
      }
      // Real transfers take real time; wait for them rather than spin through frames.
      if (platform().http().activeCount() > 0) platform().http().wait(std::chrono::milliseconds(20));
      engine.runFrame(kFrame);
      if (engine.sceneName() == "Main") {
        outcome.reachedMain = true;
        outcome.leftAt = engine.time().time();
        break;
      }
    }
    return outcome;
  }

  /// The sprite paths the repository was asked for (the manifest left out).
  std::vector<std::string> spriteRequests() {
    std::vector<std::string> paths;
    for (const auto& path : server.requests())
      if (path != "Update.json") paths.push_back(path);
    return paths;
  }

  TempDir data;
  TempDir assets;
  ContentServer server;
  RecordingPlatform recording;
  HttpPump pump;
  Engine engine;
};

}  // namespace quibo::testing
