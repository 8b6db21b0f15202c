#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "platform/io/device_language.h"
#include "platform/platform_context.h"
#include "platform/services/local_advertising.h"

namespace quibo {

/// What the command line decides about the desktop platform. Empty paths and addresses take the
/// platform's defaults.
struct DesktopPlatformSettings {
  std::filesystem::path dataDir;
  std::filesystem::path assetsDir;
  std::string contentBase;
  /// The games server's address; empty: the build setting's, and with none the local games service.
  std::string gamesServer;
  std::optional<SystemLanguage> language;
  AdsMode ads = AdsMode::House;
  /// A headless session records what it would start (viewers, notifications, addresses) but starts
  /// nothing.
  bool headless = false;
  /// False: nothing is kept on disk (no data directory; preferences and service records in memory).
  bool persistent = true;
};

/// The desktop's platform: SDL's preference path (or the given directory) with prefs.db and
/// services.db, libcurl for HTTP, the desktop device and services; the content repository is the
/// build setting's, else the bundled `content/` beside the assets.
std::unique_ptr<PlatformContext> makeDesktopPlatform(const DesktopPlatformSettings& settings);

/// The desktop platform (or its headless form) that a command line asks for.
std::unique_ptr<PlatformContext> makeDesktopPlatform(const CommandLine& commandLine);

}  // namespace quibo
