/*
 * Assembles a PlatformContext around a recording device and, by default, recording services, and
 * returns it with raw pointers through which a test reaches those doubles. The context owns them,
 * so the pointers are good only while it lives.
 */
#include "app/recording_platform.h"

#include "platform/desktop/curl_http_client.h"
#include "platform/io/bundled_content.h"
#include "platform/io/preference_store.h"

namespace quibo {

RecordingPlatform makeRecordingPlatform(const RecordingPlatformSettings& settings) {
  RecordingPlatform made;
  PlatformContext::Parts parts;
  parts.paths = {settings.dataDir, settings.assetsDir};
  parts.contentBase = settings.contentBase.empty() ? defaultContentBase(settings.assetsDir) : settings.contentBase;
  // Either condition is enough: with no data directory there is nowhere to open a store.
  const bool inMemory = settings.dataDir.empty() || settings.preferencesInMemory;
  parts.preferences = inMemory ? PreferenceStore::inMemory() : PreferenceStore::open(settings.dataDir);
  parts.http = std::make_unique<CurlHttpClient>(settings.httpLimits);
  auto device = std::make_unique<RecordingDevice>();
  device->deviceLanguage = settings.language;
  // Taken before the move below, which leaves `device` null.
  made.device = device.get();
  parts.device = std::move(device);
  if (settings.services) {
    parts.services = settings.services(parts.paths);
  } else {
    auto [services, typed] = makeRecordingServices();
    parts.services = std::move(services);
    // Filled on this branch only; with a custom factory the typed handles keep their initial
    // values.
    made.services = typed;
  }
  parts.ioMode = settings.ioMode;
  made.context = std::make_unique<PlatformContext>(std::move(parts));
  return made;
}

}  // namespace quibo
