#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/io/app_paths.h"
#include "platform/io/device.h"
#include "platform/io/http_client.h"
#include "platform/platform_context.h"
#include "platform/services/recording_services.h"

namespace quibo {

struct RecordingPlatformSettings {
  /// The data directory, where prefs.db lives unless the store is in memory.
  std::filesystem::path dataDir{};
  std::filesystem::path assetsDir = defaultAssetsDir();
  /// Empty: the bundled `content/` beside the assets.
  std::string contentBase{};
  SystemLanguage language = SystemLanguage::English;
  /// The store is kept in memory only (always so without a data directory).
  bool preferencesInMemory = false;
  /// The services, made from the paths; empty: recording doubles.
  std::function<PlatformServices(const AppPaths&)> services{};
  /// The HTTP client's limits (tests of slow servers lower them).
  HttpLimits httpLimits = {};
  /// Synchronous by default, so that a test sees every write as soon as the game asks for it.
  IoWorker::Mode ioMode = IoWorker::Mode::Synchronous;
};

/// A platform for tests: a real preference store (a file, or memory) and a real HTTP client, with
/// recording doubles of the device and (unless the settings give others) of every service, which
/// the test reads and drives.
struct RecordingPlatform {
  std::unique_ptr<PlatformContext> context;
  RecordingServices services;  // all null when the settings gave the services
  RecordingDevice* device = nullptr;  // owned by the context
};

RecordingPlatform makeRecordingPlatform(const RecordingPlatformSettings& settings = {});

}  // namespace quibo
