#include "platform/desktop/desktop_device.h"

#include <SDL.h>
#include <cstdlib>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace quibo {

DesktopDevice::DesktopDevice(bool launchesPrograms, std::optional<SystemLanguage> language)
    : launchesPrograms_(launchesPrograms),
      language_(language ? *language : environmentLanguage(std::getenv).value_or(preferredLocaleLanguage())) {}

bool DesktopDevice::isNetworkReachable() {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return false;
  bool reachable = false;
  for (const ifaddrs* i = interfaces; i && !reachable; i = i->ifa_next) {
    const bool up = (i->ifa_flags & IFF_UP) && !(i->ifa_flags & IFF_LOOPBACK);
    const bool addressed = i->ifa_addr && (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6);
    reachable = up && addressed;
  }
  freeifaddrs(interfaces);
  return reachable;
}

void DesktopDevice::setScreenSleepAllowed(bool allowed) {
  // Without an initialised video subsystem (headless) there is no screen to keep on.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (allowed)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

void DesktopDevice::launchUrl(const std::string& url) {
  // SDL starts the desktop's opener with the address as one argument, never through a shell.
  if (launchesPrograms_) SDL_OpenURL(url.c_str());
}

}  // namespace quibo
