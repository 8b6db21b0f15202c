#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/device_language.h"

namespace quibo {

/// The application's version name, from the build (QUIBO_VERSION_NAME).
std::string versionName();

/// Facts about the device and the few things the game asks of the system directly.
/// Used on the main thread.
class Device {
 public:
  virtual ~Device() = default;

  /// The device language, as the system tells it when the device is made: a change of the system's
  /// language while the game runs takes effect at the next start.
  virtual SystemLanguage language() const = 0;
  /// Whether any network connection is available.
  virtual bool isNetworkReachable() = 0;
  /// Whether the screen may sleep after the system's time-out; false keeps it on.
  virtual void setScreenSleepAllowed(bool allowed) = 0;

  /// Hands an `http` or `https` address to the system, which opens it in the matching app or browser.
  /// Any other address is refused (false) and never reaches the system; no shell is involved.
  bool openUrl(std::string_view url);
  /// The addresses handed on, in order.
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  /// The version check found a newer version of the game: the player is offered it. Here, by opening
  /// the game's page in the store at `storeUrl`; a system that updates otherwise offers its own way.
  virtual void offerNewVersion(std::string_view storeUrl) { openUrl(storeUrl); }

  /// Whether askText() can ask the player anything here.
  virtual bool canAskText() const { return false; }
  /// Asks the player for a line of text with the system's own prompt, `initial` filled in: the text
  /// entered, or nothing when the player cancelled or the device has no prompt. Returns once answered.
  virtual std::optional<std::string> askText(const std::string& question, const std::string& initial) {
    (void)question;
    (void)initial;
    return std::nullopt;
  }

 protected:
  /// Opens an address that has passed the scheme check.
  virtual void launchUrl(const std::string& url) = 0;

 private:
  std::vector<std::string> openedUrls_;
};

/// The double for tests: the language and reachability are whatever the test sets; screen sleep
/// calls are recorded.
class RecordingDevice : public Device {
 public:
  SystemLanguage deviceLanguage = SystemLanguage::English;
  bool networkReachable = true;
  /// Every setScreenSleepAllowed() value, in order.
  std::vector<bool> screenSleepCalls;

  SystemLanguage language() const override { return deviceLanguage; }
  bool isNetworkReachable() override { return networkReachable; }
  void setScreenSleepAllowed(bool allowed) override { screenSleepCalls.push_back(allowed); }

 protected:
  void launchUrl(const std::string&) override {}
};

}  // namespace quibo
