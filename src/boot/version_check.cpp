#include "boot/version_check.h"

#include "platform/io/device.h"
#include "state/build_settings.h"

namespace quibo {

ManifestCheck checkManifest(const Json& manifest, std::string_view installedVersion) {
  const Json* android = member(manifest, "Android");
  ManifestCheck check;
  check.communityPage = textOf(member(android, "fGroup"));
  check.newVersion = textOf(member(android, "Version")) != installedVersion;
  return check;
}

void openStorePage() { device().openUrl(settings::kStoreUrl); }

}  // namespace quibo
