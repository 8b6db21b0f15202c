#include "app/web_platform.h"

#include "localisation/language_code.h"
#include "platform/io/preference_store.h"
#include "platform/web/web_device.h"
#include "platform/web/web_http_client.h"
#include "platform/web/web_services.h"

namespace quibo {

std::unique_ptr<PlatformContext> makeWebPlatform(const CommandLine& commandLine) {
  PlatformContext::Parts parts;
  parts.paths.dataDir = commandLine.dataDir;
  parts.paths.assetsDir = commandLine.assetsDir;
  parts.contentBase = commandLine.contentBase;
  parts.preferences = parts.paths.dataDir.empty() ? PreferenceStore::inMemory() : PreferenceStore::open(parts.paths.dataDir);
  parts.http = std::make_unique<WebHttpClient>();
  parts.device = std::make_unique<WebDevice>(commandLine.language);
  WebServicesSettings services;
  services.dataDir = parts.paths.dataDir;
  services.ads = commandLine.ads;
  services.games.server = commandLine.gamesServer;
  services.games.language = std::string(languageCodeFor(parts.device->language()));
  services.http = parts.http.get();
  parts.services = makeWebServices(services);
  // The page has no threads: file work runs where it is asked for, the audio device opens at once,
  // the software renderer draws on the frame thread, and the browser paces the frames.
  parts.ioMode = IoWorker::Mode::Synchronous;
  parts.capabilities = PlatformCapabilities::hostedWithoutThreads();
  return std::make_unique<PlatformContext>(std::move(parts));
}

}  // namespace quibo
