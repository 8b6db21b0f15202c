#pragma once

#include <optional>
#include <string>

#include "platform/io/device.h"

namespace quibo {

/// The desktop: the language given, else the one the environment sets for messages (LANGUAGE, LC_ALL,
/// LC_MESSAGES, LANG), else the system's preferred locale; reachability from the network interfaces,
/// screen sleep and addresses through SDL. With `launchesPrograms` false
/// (headless runs) addresses are recorded but not opened.
class DesktopDevice : public Device {
 public:
  DesktopDevice(bool launchesPrograms, std::optional<SystemLanguage> language);
  SystemLanguage language() const override { return language_; }
  /// True when a non-loopback interface is up and has an IPv4 or IPv6 address.
  bool isNetworkReachable() override;
  void setScreenSleepAllowed(bool allowed) override;

 protected:
  void launchUrl(const std::string& url) override;

 private:
  bool launchesPrograms_;
  SystemLanguage language_;
};

}  // namespace quibo
