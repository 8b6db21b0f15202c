#pragma once

#include "platform/desktop/program_launcher.h"
#include "platform/services/local_notifications.h"

namespace quibo {

/// The desktop's reminders: kept as LocalNotifications keeps them, and shown through the desktop's
/// notification service (`notify-send`, skipped when missing).
class DesktopNotifications : public LocalNotifications {
 public:
  DesktopNotifications(std::shared_ptr<ServicesDatabase> database, ProgramLauncher& launcher,
                       Clock clock = &std::chrono::system_clock::now)
      : LocalNotifications(std::move(database), std::move(clock)), launcher_(launcher) {}

 protected:
  void present(const std::string& title, const std::string& text) override;

 private:
  ProgramLauncher& launcher_;
};

}  // namespace quibo
