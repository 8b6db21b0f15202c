#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/io/json.h"

namespace quibo {

/// The update manifest, directly under the content repository's base address.
inline constexpr const char* kUpdateManifest = "Update.json";

/// What a parsed manifest says. Only an object says anything; any other document (an array, a single
/// value) changes nothing. In an object, a field that is missing reads as no text:
/// - the published version is the text of "Android" → "Version"; it is new when it differs from the
///   installed version name in any way (inequality, not an ordering: an older version, "1.10" against
///   "1.1", a trailing space, and no text at all all differ);
/// - the community page is the text of "Android" → "fGroup", no text when it is missing; a link
///   that is there but no plain http or https address (another scheme, a control character, more
///   than 2,048 bytes) is never stored, and the page stays as it was (communityPage is empty).
struct ManifestCheck {
  bool isObject = false;
  std::optional<std::string> communityPage;
  bool newVersion = false;
};

/// Reads a manifest's top-level value.
ManifestCheck checkManifest(const JsonValue& manifest, std::string_view installedVersion);

/// Whether `link` may become the community page: an http or https address with no control character,
/// of at most 2,048 bytes.
bool isCommunityLink(std::string_view link);

}  // namespace quibo
