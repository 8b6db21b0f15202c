#pragma once

namespace quibo::settings {

// Build-time settings: addresses and identifiers that a release sets for its store and its services.

/// The game's community page, until the update manifest names another one.
inline constexpr const char* kCommunityPageUrl = "https://www.facebook.com/QuiboGame";

}  // namespace quibo::settings
