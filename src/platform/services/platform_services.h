#pragma once

#include <memory>

#include "platform/services/advertising.h"
#include "platform/services/games_service.h"
#include "platform/services/notifications.h"
#include "platform/services/review.h"
#include "platform/services/share_sheet.h"
#include "platform/services/system_settings.h"

namespace quibo {

class ProgramLauncher;
class ServicesDatabase;

/// One implementation of every platform service, as a platform builds them. The launcher, when set
/// (a desktop), is shared by the services that start helper programs; it is declared first, so it
/// outlives them.
struct PlatformServices {
  std::shared_ptr<ProgramLauncher> launcher;
  /// The records the services keep, when they keep any: the context moves their writes to its worker.
  std::shared_ptr<ServicesDatabase> database;
  std::unique_ptr<AdvertisingService> advertising;
  std::unique_ptr<GamesService> games;
  std::unique_ptr<NotificationService> notifications;
  std::unique_ptr<ReviewService> review;
  std::unique_ptr<ShareSheet> shareSheet;
  std::unique_ptr<SystemSettings> systemSettings;

  /// Every service is present.
  bool isComplete() const;
  /// Advances every service by the real seconds of the frame (main thread).
  void update(double realSeconds);
};

}  // namespace quibo
