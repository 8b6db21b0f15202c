#pragma once

#include <functional>
#include <memory>

#include "platform/services/internal/services_database.h"
#include "platform/services/notifications.h"

namespace quibo {

/// The notifications' bookkeeping: channels and reminders kept in services.db (tables
/// `notification_channels` and `reminders`), so they outlive the process. Due reminders are handed
/// to the platform's present() and removed; ones that fell due while the game was not running are
/// shown at its next start.
class LocalNotifications : public NotificationService {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  /// How often update() looks for due reminders, in real seconds.
  static constexpr double kCheckInterval = 1.0;

  explicit LocalNotifications(std::shared_ptr<ServicesDatabase> database, Clock clock = &std::chrono::system_clock::now);

  void registerChannel(const NotificationChannel& channel) override;
  /// Shows the reminders that are due: at the first call, then every kCheckInterval.
  void update(double realSeconds) override;

  /// The reminders waiting in the database, soonest first.
  std::vector<Scheduled> pending() const;

 protected:
  /// Shows one due reminder, which is then removed, through the platform's notification service.
  virtual void present(const std::string& title, const std::string& text) = 0;
  void removeAll() override;
  void add(const Notification& notification, const std::string& channel) override;

 private:
  std::shared_ptr<ServicesDatabase> database_;
  Clock clock_;
  double untilCheck_ = 0.0;
};

}  // namespace quibo
