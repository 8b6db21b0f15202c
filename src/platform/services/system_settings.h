#pragma once

#include "platform/services/platform_service.h"

namespace quibo {

/// The system's own settings screens. Failures are ignored. Main thread only.
class SystemSettings : public PlatformService {
 public:
  void openWifiSettings() {
    ++wifiRequests_;
    launchWifiSettings();
  }
  int wifiRequests() const { return wifiRequests_; }
  /// Whether the platform has a Wi-Fi settings screen to open (a browser page has none).
  virtual bool hasWifiSettings() const { return true; }

 protected:
  virtual void launchWifiSettings() = 0;

 private:
  int wifiRequests_ = 0;
};

}  // namespace quibo
