#include "boot/version_check.h"

#include <algorithm>

#include "platform/io/url.h"

namespace quibo {

bool isCommunityLink(std::string_view link) {
  const bool hasControl = std::any_of(link.begin(), link.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
  return !hasControl && isWebUrl(link);
}

ManifestCheck checkManifest(const JsonValue& manifest, std::string_view installedVersion) {
  ManifestCheck check;
  if (!manifest.isObject()) return check;
  check.isObject = true;
  const JsonValue android = manifest.member("Android");
  check.newVersion = android.member("Version").text() != installedVersion;
  const std::string link = android.member("fGroup").text();
  if (isCommunityLink(link)) check.communityPage = link;
  return check;
}

}  // namespace quibo
