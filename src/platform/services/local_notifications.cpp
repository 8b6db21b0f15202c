/*
 * Stores channels and reminders through the database's deferred statements and polls for due
 * reminders from update(). Each due row goes to present() and is then deleted by id, so the table
 * holds what is still to be shown. Whole Unix seconds are used both when storing a fire time and
 * when comparing it with clock_.
 */
#include "platform/services/local_notifications.h"

namespace quibo {

LocalNotifications::LocalNotifications(std::shared_ptr<ServicesDatabase> database, Clock clock)
    : database_(std::move(database)), clock_(std::move(clock)) {}

void LocalNotifications::registerChannel(const NotificationChannel& channel) {
  // The flags are stored as 0 or 1 and the importance as its enumerator's position, Min 0 to High
  // 3. Reordering that enum would change the meaning of rows already stored.
  database_->executeLater(
      "INSERT OR REPLACE INTO notification_channels(id, name, description, importance, show_badge, vibrate, lights) "
      "VALUES(?, ?, ?, ?, ?, ?, ?)",
      {channel.id, channel.name, channel.description, static_cast<std::int64_t>(channel.importance),
       std::int64_t{channel.showBadge}, std::int64_t{channel.vibrate}, std::int64_t{channel.lights}});
}

void LocalNotifications::removeAll() { database_->executeLater("DELETE FROM reminders", {}); }

void LocalNotifications::add(const Notification& notification, const std::string& channel) {
  database_->executeLater("INSERT INTO reminders(title, text, fire_time, channel) VALUES(?, ?, ?, ?)",
                     {notification.title, notification.text, unixSeconds(notification.fireTime), channel});
}

void LocalNotifications::update(double realSeconds) {
  untilCheck_ -= realSeconds;
  if (untilCheck_ > 0.0) return;
  // The interval restarts from this check instead of making up for lost time: after a frame of 3
  // seconds there is one check, and the next comes a full interval later.
  untilCheck_ = kCheckInterval;
  // Read on the database's worker; shown here; each removed after it is shown.
  database_->queryLater("SELECT id, title, text FROM reminders WHERE fire_time <= ? ORDER BY fire_time, id",
                        {unixSeconds(clock_())}, [this](std::vector<ServicesDatabase::Row> due) {
                          for (const auto& row : due) {
                            present(textAt(row, 1), textAt(row, 2));
                            // Deleted by id, since several reminders may share title, text and
                            // time. Because this follows present(), a reminder interrupted between
                            // the two is shown again rather than lost.
                            database_->executeLater("DELETE FROM reminders WHERE id = ?", {integerAt(row, 0)});
                          }
                        });
}

std::vector<NotificationService::Scheduled> LocalNotifications::pending() const {
  std::vector<Scheduled> result;
  // query() first waits for posted inserts and deletes, so a reminder added just before is
  // included.
  for (const auto& row : database_->query("SELECT title, text, fire_time, channel FROM reminders ORDER BY fire_time, id")) {
    Notification n{textAt(row, 0), textAt(row, 1),
                   std::chrono::system_clock::time_point(std::chrono::seconds(integerAt(row, 2)))};
    result.push_back({std::move(n), textAt(row, 3)});
  }
  return result;
}

}  // namespace quibo
