#include "platform/services/notifications.h"

namespace quibo {

std::int64_t unixSeconds(std::chrono::system_clock::time_point time) {
  return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

void NotificationService::cancelAll() {
  scheduled_.clear();
  removeAll();
}

void NotificationService::schedule(const Notification& notification, const std::string& channel) {
  scheduled_.push_back({notification, channel});
  add(notification, channel);
}

void NotificationService::addToReport(nlohmann::ordered_json& services) const {
  auto reminders = nlohmann::ordered_json::array();
  for (const auto& s : scheduled_)
    reminders.push_back({{"title", s.notification.title},
                         {"text", s.notification.text},
                         {"fireTime", unixSeconds(s.notification.fireTime)},
                         {"channel", s.channel}});
  services["scheduledReminders"] = std::move(reminders);
}

}  // namespace quibo
