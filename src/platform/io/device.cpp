/*
 * Keeps a copy of each accepted web address and launches it from that copy.
 */
#include "platform/io/device.h"

#include "platform/io/url.h"

namespace quibo {

std::string versionName() { return QUIBO_VERSION_NAME; }

bool Device::openUrl(std::string_view url) {
  if (!isWebUrl(url)) return false;
  openedUrls_.emplace_back(url);
  launchUrl(openedUrls_.back());
  return true;
}

}  // namespace quibo
