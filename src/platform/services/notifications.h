#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/platform_service.h"

namespace quibo {

enum class NotificationImportance { Min, Low, Default, High };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  NotificationImportance importance = NotificationImportance::Default;
  bool showBadge = true;
  bool vibrate = false;
  bool lights = false;
};

struct Notification {
  std::string title;
  std::string text;
  std::chrono::system_clock::time_point fireTime;
};

/// Local notifications of the game, shown at their fire time (also when the game is not running,
/// where the platform can). Main thread only.
class NotificationService : public PlatformService {
 public:
  struct Scheduled {
    Notification notification;
    std::string channel;
  };

  /// Removes every notification of the game, pending or shown.
  void cancelAll();
  /// Registers a channel; registering an identifier again replaces its record.
  virtual void registerChannel(const NotificationChannel& channel) = 0;
  void schedule(const Notification& notification, const std::string& channel);

  /// What this run scheduled and has not cancelled since, in order.
  const std::vector<Scheduled>& scheduled() const { return scheduled_; }

 protected:
  virtual void removeAll() = 0;
  virtual void add(const Notification& notification, const std::string& channel) = 0;

 private:
  std::vector<Scheduled> scheduled_;
};

/// Seconds since 1970-01-01 UTC.
std::int64_t unixSeconds(std::chrono::system_clock::time_point time);

}  // namespace quibo
