/*
 * Assembles the desktop's services from one settings struct, building the launcher and the
 * database first because later services are constructed from them.
 */
#include "platform/desktop/desktop_services.h"

#include "platform/desktop/desktop_notifications.h"
#include "platform/desktop/desktop_share_sheet.h"
#include "platform/desktop/desktop_system_settings.h"
#include "platform/services/internal/services_database.h"
#include "platform/services/local_games_service.h"
#include "platform/services/local_review.h"

namespace quibo {

namespace {
/// The name the desktop's local player profile plays under.
constexpr const char* kLocalPlayer = "Local player";
}  // namespace

PlatformServices makeDesktopServices(const DesktopServicesSettings& settings) {
  PlatformServices services;
  // The notifications and the share sheet keep plain references to this launcher, so it must
  // outlive them. Being on the heap, it keeps its address when `services` is returned.
  services.launcher = std::make_shared<ProgramLauncher>(settings.launchesPrograms);
  auto database = settings.dataDir.empty() ? ServicesDatabase::inMemory() : ServicesDatabase::open(settings.dataDir);
  services.database = database;
  services.advertising = std::make_unique<LocalAdvertising>(settings.ads);
  // Both conditions count: a server address with a null `http` still gives the local leaderboard.
  // Either service shares the database used by the notifications.
  if (!settings.games.server.empty() && settings.http)
    services.games = std::make_unique<OnlineGamesService>(database, *settings.http, settings.games);
  else
    services.games = std::make_unique<LocalGamesService>(database, kLocalPlayer);
  services.notifications = std::make_unique<DesktopNotifications>(database, *services.launcher);
  services.review = std::make_unique<LocalReview>();
  services.shareSheet = std::make_unique<DesktopShareSheet>(*services.launcher);
  services.systemSettings = std::make_unique<DesktopSystemSettings>(*services.launcher);
  return services;
}

}  // namespace quibo
