#include "platform/web/web_services.h"

#include "platform/services/desktop_games_service.h"
#include "platform/services/desktop_notifications.h"
#include "platform/services/desktop_review.h"
#include "platform/services/services_database.h"
#include "platform/web/web_library.h"

namespace quibo {

namespace {
/// The name the browser's local player profile plays under.
constexpr const char* kLocalPlayer = "Local player";

/// Reminders kept as on the desktop; scheduling one asks the browser for leave to notify (once), and
/// a due one is shown only with that leave, else dropped as a desktop without a notifier drops it.
class WebNotifications : public DesktopNotifications {
 public:
  using DesktopNotifications::DesktopNotifications;

 protected:
  void present(const std::string& title, const std::string& text) override { quibo_web_notify(title.c_str(), text.c_str()); }
  void add(const Notification& notification, const std::string& channel) override {
    DesktopNotifications::add(notification, channel);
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
  // Nothing is ever launched in a page; the reminders' base class wants a launcher all the same.
  services.launcher = std::make_shared<ProgramLauncher>(false);
  auto database = settings.dataDir.empty() ? ServicesDatabase::inMemory() : ServicesDatabase::open(settings.dataDir);
  DesktopAdvertising::Settings ads;
  ads.mode = settings.ads;
  ads.workerThread = false;
  services.advertising = std::make_unique<DesktopAdvertising>(ads);
  if (!settings.games.server.empty() && settings.http)
    services.games = std::make_unique<OnlineGamesService>(database, *settings.http, settings.games);
  else
    services.games = std::make_unique<DesktopGamesService>(database, kLocalPlayer);
  services.notifications = std::make_unique<WebNotifications>(database, *services.launcher);
  services.review = std::make_unique<DesktopReview>();
  services.shareSheet = std::make_unique<WebShareSheet>();
  services.systemSettings = std::make_unique<WebSystemSettings>();
  return services;
}

}  // namespace quibo
