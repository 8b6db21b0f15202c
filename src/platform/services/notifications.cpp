/*
 * Keeps this run's list of scheduled notifications in step with the subclass's own store, changing
 * the list before calling removeAll() or add().
 */
#include "platform/services/notifications.h"

namespace quibo {

std::int64_t unixSeconds(std::chrono::system_clock::time_point time) {
  // The cast drops fractions: 10.9 seconds becomes 10.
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

}  // namespace quibo
