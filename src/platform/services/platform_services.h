#pragma once

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/services/advertising.h"
#include "platform/services/desktop_advertising.h"
#include "platform/services/games_service.h"
#include "platform/services/notifications.h"
#include "platform/services/program_launcher.h"
#include "platform/services/recording_services.h"
#include "platform/services/review.h"
#include "platform/services/share_sheet.h"
#include "platform/services/system_settings.h"

namespace quibo {

/// One implementation of every platform service. The launcher, when set, is shared by the desktop
/// services that start helper programs and lives as long as they do.
struct PlatformServices {
  std::shared_ptr<ProgramLauncher> launcher;
  std::unique_ptr<AdvertisingService> advertising;
  std::unique_ptr<GamesService> games;
  std::unique_ptr<NotificationService> notifications;
  std::unique_ptr<ReviewService> review;
  std::unique_ptr<ShareSheet> shareSheet;
  std::unique_ptr<SystemSettings> systemSettings;
};

struct DesktopServicesSettings {
  /// Where services.db lives.
  std::filesystem::path dataDir;
  DesktopAdvertising::Settings ads;
  /// False for headless runs: notifications, the image viewer and settings programs are recorded
  /// but never started.
  bool launchesPrograms = true;
};

/// The desktop implementation of every service, with its records in `dataDir`/services.db.
PlatformServices makeDesktopServices(const DesktopServicesSettings& settings);

/// Typed access to the doubles that installRecordingServices() put in place.
struct RecordingServices {
  RecordingAdvertising* advertising = nullptr;
  RecordingGamesService* games = nullptr;
  RecordingNotifications* notifications = nullptr;
  RecordingReview* review = nullptr;
  RecordingShareSheet* shareSheet = nullptr;
  RecordingSystemSettings* systemSettings = nullptr;
};

/// Replaces the process-wide services. A set with a service missing is refused (false). The
/// previous set is destroyed (its ad worker stopped). Main thread.
bool installPlatformServices(PlatformServices services);
/// Installs a fresh set of recording doubles and returns them. Until a first install, the
/// process-wide services are such doubles.
RecordingServices installRecordingServices();

AdvertisingService& advertising();
GamesService& gamesService();
NotificationService& notifications();
ReviewService& reviewService();
ShareSheet& shareSheet();
SystemSettings& systemSettings();

/// Advances every service by the real seconds of the frame; the frame loop calls it in step 1.
void updatePlatformServices(double realSeconds);

/// The report's `services` object: what the game asked of each service and of the device
/// (`leaderboardReports`, `scheduledReminders`, `openedUrls`, `adsShown`, `reviewLaunches`, `shares`, ...).
nlohmann::ordered_json servicesReport();

}  // namespace quibo
