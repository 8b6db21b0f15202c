#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/io/json.h"

namespace quibo {

/// The update manifest, directly under the content repository's base address.
inline constexpr const char* kUpdateManifest = "Update.json";

/// What a parsed manifest says. Only a well-formed manifest says anything: an object whose
/// "Android" is an object with a non-empty text "Version". Then a new version is published when that
/// text names a higher version than the installed version name (both whole numbers joined by dots,
/// "1.10" above "1.9", an older one is not new), or, when either is not such a name, differs from
/// it in any way (a trailing space is a difference); and
/// "Android" → "fGroup" is the community page when it is an http or https address of at most 2,048
/// bytes without a control character. Anything else
/// (a missing or malformed section, a missing version, a link of another scheme) leaves the link
/// and the store alone.
struct ManifestCheck {
  bool wellFormed = false;
  std::optional<std::string> communityPage;
  bool newVersion = false;
};

/// Reads a manifest's top-level value.
ManifestCheck checkManifest(const JsonValue& manifest, std::string_view installedVersion);

}  // namespace quibo
