/*
 * Forwards the game's device requests to functions of the page. The language is settled once, at
 * construction, while reachability is asked again on each call.
 */
#include "platform/web/web_device.h"

#include <cstdlib>

#include "platform/web/web_library.h"

namespace quibo {

WebDevice::WebDevice(std::optional<SystemLanguage> language) : language_(language.value_or(preferredLocaleLanguage())) {}

bool WebDevice::isNetworkReachable() { return quibo_web_online() != 0; }

void WebDevice::setScreenSleepAllowed(bool allowed) { quibo_web_keep_screen_on(allowed ? 0 : 1); }

void WebDevice::offerNewVersion(std::string_view) { quibo_web_offer_update(); }

void WebDevice::launchUrl(const std::string& url) { quibo_web_open_url(url.c_str()); }

std::optional<std::string> WebDevice::askText(const std::string& question, const std::string& initial) {
  char* answer = quibo_web_prompt(question.c_str(), initial.c_str());
  // Null means no answer, which differs from an empty one; otherwise the text is copied and the
  // page's buffer freed here.
  if (!answer) return std::nullopt;
  std::string text = answer;
  std::free(answer);
  return text;
}

}  // namespace quibo
