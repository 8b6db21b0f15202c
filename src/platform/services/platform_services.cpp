#include "platform/services/platform_services.h"

#include "platform/io/device.h"
#include "platform/services/desktop_games_service.h"
#include "platform/services/desktop_notifications.h"
#include "platform/services/desktop_review.h"
#include "platform/services/desktop_share_sheet.h"
#include "platform/services/desktop_system_settings.h"
#include "platform/services/services_database.h"

namespace quibo {

namespace {

/// The name the desktop's local player profile plays under.
constexpr const char* kLocalPlayer = "Local player";

std::pair<PlatformServices, RecordingServices> makeRecordingServices() {
  PlatformServices services;
  RecordingServices typed;
  auto advertising = std::make_unique<RecordingAdvertising>();
  auto games = std::make_unique<RecordingGamesService>();
  auto notifications = std::make_unique<RecordingNotifications>();
  auto review = std::make_unique<RecordingReview>();
  auto share = std::make_unique<RecordingShareSheet>();
  auto settings = std::make_unique<RecordingSystemSettings>();
  typed = {advertising.get(), games.get(), notifications.get(), review.get(), share.get(), settings.get()};
  services.advertising = std::move(advertising);
  services.games = std::move(games);
  services.notifications = std::move(notifications);
  services.review = std::move(review);
  services.shareSheet = std::move(share);
  services.systemSettings = std::move(settings);
  return {std::move(services), typed};
}

PlatformServices& installed() {
  static PlatformServices services = makeRecordingServices().first;
  return services;
}

template <typename F>
void forEachService(F&& visit) {
  PlatformServices& s = installed();
  visit(*s.advertising);
  visit(*s.games);
  visit(*s.notifications);
  visit(*s.review);
  visit(*s.shareSheet);
  visit(*s.systemSettings);
}

}  // namespace

PlatformServices makeDesktopServices(const DesktopServicesSettings& settings) {
  PlatformServices services;
  services.launcher = std::make_shared<ProgramLauncher>(settings.launchesPrograms);
  auto database = ServicesDatabase::open(settings.dataDir);
  services.advertising = std::make_unique<DesktopAdvertising>(settings.ads);
  services.games = std::make_unique<DesktopGamesService>(database, kLocalPlayer);
  services.notifications = std::make_unique<DesktopNotifications>(database, *services.launcher);
  services.review = std::make_unique<DesktopReview>();
  services.shareSheet = std::make_unique<DesktopShareSheet>(*services.launcher);
  services.systemSettings = std::make_unique<DesktopSystemSettings>(*services.launcher);
  return services;
}

bool installPlatformServices(PlatformServices services) {
  if (!services.advertising || !services.games || !services.notifications || !services.review ||
      !services.shareSheet || !services.systemSettings)
    return false;
  // The old set dies at the end of this scope, its members in reverse order of declaration, so its
  // launcher outlives the services that use it.
  PlatformServices old = std::move(installed());
  installed() = std::move(services);
  return true;
}

RecordingServices installRecordingServices() {
  auto [services, typed] = makeRecordingServices();
  installPlatformServices(std::move(services));
  return typed;
}

AdvertisingService& advertising() { return *installed().advertising; }
GamesService& gamesService() { return *installed().games; }
NotificationService& notifications() { return *installed().notifications; }
ReviewService& reviewService() { return *installed().review; }
ShareSheet& shareSheet() { return *installed().shareSheet; }
SystemSettings& systemSettings() { return *installed().systemSettings; }

void updatePlatformServices(double realSeconds) {
  forEachService([realSeconds](PlatformService& service) { service.update(realSeconds); });
}

nlohmann::ordered_json servicesReport() {
  nlohmann::ordered_json report = nlohmann::ordered_json::object();
  forEachService([&report](const PlatformService& service) { service.addToReport(report); });
  report["openedUrls"] = device().report()["openedUrls"];
  return report;
}

}  // namespace quibo
