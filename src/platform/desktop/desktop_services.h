#pragma once

#include <filesystem>

#include "platform/services/local_advertising.h"
#include "platform/services/online_games_service.h"
#include "platform/services/platform_services.h"

namespace quibo {

struct DesktopServicesSettings {
  /// Where services.db lives; empty: the records are kept in memory only.
  std::filesystem::path dataDir;
  LocalAdvertising::Settings ads;
  /// False for headless runs: notifications, the image viewer and settings programs are recorded
  /// but never started.
  bool launchesPrograms = true;
  /// With a server address (and the client to reach it, which must outlive the services), the games
  /// service is that server's; without one, the local leaderboard in services.db.
  OnlineGamesSettings games;
  HttpClient* http = nullptr;
};

/// The desktop implementation of every service, with its records in `dataDir`/services.db.
PlatformServices makeDesktopServices(const DesktopServicesSettings& settings);

}  // namespace quibo
