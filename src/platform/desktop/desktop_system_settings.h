#pragma once

#include "platform/desktop/program_launcher.h"
#include "platform/services/system_settings.h"

namespace quibo {

/// The desktop's network settings program: the first of GNOME's, NetworkManager's and KDE's that
/// starts, launched without a shell. None installed: nothing happens.
class DesktopSystemSettings : public SystemSettings {
 public:
  explicit DesktopSystemSettings(ProgramLauncher& launcher) : launcher_(launcher) {}

 protected:
  void launchWifiSettings() override;

 private:
  ProgramLauncher& launcher_;
};

}  // namespace quibo
