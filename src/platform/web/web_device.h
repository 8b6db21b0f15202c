#pragma once

#include <optional>
#include <string>

#include "platform/io/device.h"

namespace quibo {

/// The browser: the language given, else the browser's first preferred language
/// (navigator.languages); reachability from navigator.onLine; the screen kept on with the Screen
/// Wake Lock; addresses opened in a new tab with no way back to the page (noopener), only just after
/// a gesture.
class WebDevice : public Device {
 public:
  explicit WebDevice(std::optional<SystemLanguage> language);
  SystemLanguage language() const override { return language_; }
  bool isNetworkReachable() override;
  void setScreenSleepAllowed(bool allowed) override;
  /// The page's own prompt (window.prompt).
  bool canAskText() const override { return true; }
  std::optional<std::string> askText(const std::string& question, const std::string& initial) override;

  /// A page is updated by its service worker, not a store: the page offers the waiting version.
  void offerNewVersion(std::string_view storeUrl) override;

 protected:
  void launchUrl(const std::string& url) override;

 private:
  SystemLanguage language_;
};

}  // namespace quibo
