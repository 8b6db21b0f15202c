/*
 * Builds the desktop PlatformContext by settling each path and address first, then creating the
 * preference store, HTTP client, device and services from them. The order matters: the services
 * are configured with the data directory, the device's language and the HTTP client, so those must
 * exist before them. The command-line overload copies its fields into the settings and hands over
 * to the other one.
 */
#include "app/desktop_platform.h"

#include "localisation/language_code.h"
#include "platform/desktop/curl_http_client.h"
#include "platform/desktop/desktop_device.h"
#include "platform/desktop/desktop_services.h"
#include "platform/io/bundled_content.h"
#include "platform/io/preference_store.h"
#include "state/build_settings.h"

#ifndef QUIBO_GAMES_SERVER
#define QUIBO_GAMES_SERVER ""
#endif

namespace quibo {

std::unique_ptr<PlatformContext> makeDesktopPlatform(const DesktopPlatformSettings& settings) {
  PlatformContext::Parts parts;
  // Without persistence the data directory stays empty, and that empty path is what selects the
  // in-memory preference store further down.
  if (settings.persistent) parts.paths.dataDir = settings.dataDir.empty() ? defaultDataDir() : settings.dataDir;
  parts.paths.assetsDir = settings.assetsDir.empty() ? defaultAssetsDir() : settings.assetsDir;
  // The given address wins, then the build setting, then the content beside the assets; the last
  // needs assetsDir already resolved.
  if (!settings.contentBase.empty())
    parts.contentBase = settings.contentBase;
  else if (const std::string built = settings::kContentBaseUrl; !built.empty())
    parts.contentBase = built;
  else
    parts.contentBase = defaultContentBase(parts.paths.assetsDir);
  parts.preferences = parts.paths.dataDir.empty() ? PreferenceStore::inMemory() : PreferenceStore::open(parts.paths.dataDir);
  parts.http = std::make_unique<CurlHttpClient>();
  parts.device = std::make_unique<DesktopDevice>(!settings.headless, settings.language);
  DesktopServicesSettings services;
  services.dataDir = parts.paths.dataDir;
  services.ads.mode = settings.ads;
  services.launchesPrograms = !settings.headless;
  services.games.server = settings.gamesServer.empty() ? std::string(QUIBO_GAMES_SERVER) : settings.gamesServer;
  // Read back from the device because settings.language may be absent.
  services.games.language = std::string(languageCodeFor(parts.device->language()));
  // Borrowed pointer: moving `parts` later hands over ownership of the client without changing its
  // address.
  services.http = parts.http.get();
  parts.services = makeDesktopServices(services);
  return std::make_unique<PlatformContext>(std::move(parts));
}

std::unique_ptr<PlatformContext> makeDesktopPlatform(const CommandLine& commandLine) {
  DesktopPlatformSettings settings;
  settings.dataDir = commandLine.dataDir;
  settings.assetsDir = commandLine.assetsDir;
  settings.contentBase = commandLine.contentBase;
  settings.gamesServer = commandLine.gamesServer;
  settings.language = commandLine.language;
  settings.ads = commandLine.ads;
  // `persistent` keeps its default of true, so even a headless command line uses the data
  // directory.
  settings.headless = commandLine.headless;
  return makeDesktopPlatform(settings);
}

}  // namespace quibo
