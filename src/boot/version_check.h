#pragma once

#include <string>
#include <string_view>

#include "platform/io/json.h"

namespace quibo {

/// The update manifest, directly under the content repository's base address.
inline constexpr const char* kUpdateManifest = "Update.json";

/// What a parsed manifest says: "Android" → "fGroup" is the community page (no text when absent),
/// and a new version is published when "Android" → "Version" differs from the installed version
/// name as text, exactly (a missing version is no text, which differs from every version name).
struct ManifestCheck {
  std::string communityPage;
  bool newVersion = false;
};

/// Reads a manifest that parsed as a JSON object.
ManifestCheck checkManifest(const JsonValue& manifest, std::string_view installedVersion);

}  // namespace quibo
