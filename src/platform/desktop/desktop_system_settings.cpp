/*
 * Tries a fixed list of settings programs in order through the launcher and stops at the first one
 * that starts.
 */
#include "platform/desktop/desktop_system_settings.h"

#include <string>
#include <vector>

namespace quibo {

void DesktopSystemSettings::launchWifiSettings() {
  const std::vector<std::vector<std::string>> candidates = {
      {"gnome-control-center", "wifi"},
      {"nm-connection-editor"},
      {"systemsettings", "kcm_networkmanagement"},
  };
  for (const auto& argv : candidates) {
    if (launcher_.launch(argv)) return;
  }
}

}  // namespace quibo
