#pragma once

#include <filesystem>

#include "platform/services/local_advertising.h"
#include "platform/services/online_games_service.h"
#include "platform/services/platform_services.h"

namespace quibo {

struct WebServicesSettings {
  /// Where services.db lives; empty: the records are kept in memory only.
  std::filesystem::path dataDir;
  AdsMode ads = AdsMode::House;
  /// With a server address (and the client to reach it, which must outlive the services), the games
  /// service is that server's; without one, the local leaderboard in services.db.
  OnlineGamesSettings games;
  HttpClient* http = nullptr;
};

/// The browser's services: house ads and the games service, rating card and reminder records of the
/// local services (ads timed on the frame clock, with no worker thread); due reminders shown with the
/// Notifications API once the player allowed it; the share sheet of the Web Share API (a download of
/// the picture where it is missing); no Wi-Fi settings to open (the call is recorded and ignored).
PlatformServices makeWebServices(const WebServicesSettings& settings);

}  // namespace quibo
