#include "boot/version_check.h"

namespace quibo {

ManifestCheck checkManifest(const JsonValue& manifest, std::string_view installedVersion) {
  const JsonValue android = manifest.member("Android");
  ManifestCheck check;
  check.communityPage = android.member("fGroup").text();
  check.newVersion = android.member("Version").text() != installedVersion;
  return check;
}

}  // namespace quibo
