#include "platform/web/web_services.h"

#include "platform/services/internal/services_database.h"
#include "platform/services/local_games_service.h"
#include "platform/services/local_notifications.h"
#include "platform/services/local_review.h"
#include "platform/web/web_library.h"

namespace quibo {

namespace {
/// The name the browser's local player profile plays under.
constexpr const char* kLocalPlayer = "Local player";

/// Reminders kept by LocalNotifications; scheduling one asks the browser for leave to notify (once),
/// and a due one is shown only with that leave, else dropped.
class WebNotifications : public LocalNotifications {
 public:
  using LocalNotifications::LocalNotifications;

 protected:
  void present(const std::string& title, const std::string& text) override { quibo_web_notify(title.c_str(), text.c_str()); }
  void add(const Notification& notification, const std::string& channel) override {
    LocalNotifications::add(notification, channel);
    quibo_web_ask_notifications();
  }
};

class WebShareSheet : public ShareSheet {
 protected:
  void present(const ShareRequest& request) override {
    const bool image = request.mimeType.rfind("image/", 0) == 0;
    quibo_web_share(request.body.c_str(), image ? request.filePath.c_str() : "", request.mimeType.c_str());
  }
};

/// A page cannot open the system's settings.
class WebSystemSettings : public SystemSettings {
 public:
  bool hasWifiSettings() const override { return false; }

 protected:
  void launchWifiSettings() override {}
};
}  // namespace

PlatformServices makeWebServices(const WebServicesSettings& settings) {
  PlatformServices services;
  auto database = settings.dataDir.empty() ? ServicesDatabase::inMemory() : ServicesDatabase::open(settings.dataDir);
  LocalAdvertising::Settings ads;
  ads.mode = settings.ads;
  ads.workerThread = false;
  services.advertising = std::make_unique<LocalAdvertising>(ads);
  if (!settings.games.server.empty() && settings.http)
    services.games = std::make_unique<OnlineGamesService>(database, *settings.http, settings.games);
  else
    services.games = std::make_unique<LocalGamesService>(database, kLocalPlayer);
  services.notifications = std::make_unique<WebNotifications>(database);
  services.review = std::make_unique<LocalReview>();
  services.shareSheet = std::make_unique<WebShareSheet>();
  services.systemSettings = std::make_unique<WebSystemSettings>();
  return services;
}

}  // namespace quibo
