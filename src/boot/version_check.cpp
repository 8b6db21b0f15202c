/*
 * Reduces a parsed manifest to a ManifestCheck and changes nothing else, leaving the caller to act
 * on it.
 */
#include "boot/version_check.h"

#include "platform/io/url.h"

namespace quibo {

bool isCommunityLink(std::string_view link) { return isPlainWebUrl(link); }

ManifestCheck checkManifest(const JsonValue& manifest, std::string_view installedVersion) {
  ManifestCheck check;
  if (!manifest.isObject()) return check;
  check.isObject = true;
  const JsonValue android = manifest.member("Android");
  check.newVersion = android.member("Version").text() != installedVersion;
  const JsonValue group = android.member("fGroup");
  const std::string link = group.text();
  // Three outcomes: an empty string for a missing or empty link, the link itself when accepted, no
  // value when refused.
  if (!group || link.empty()) {
    check.communityPage = std::string();  // missing: no text
  } else if (isCommunityLink(link)) {
    check.communityPage = link;
  }
  return check;
}

}  // namespace quibo
