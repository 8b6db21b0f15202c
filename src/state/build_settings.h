#pragma once

namespace quibo::settings {

// Build-time settings: addresses and identifiers that a release sets for its store and its services.

/// The game's community page, until the update manifest names another one.
inline constexpr const char* kCommunityPageUrl = "https://www.facebook.com/QuiboGame";

/// The content repository's base address, ending in "/": the sprite images and "Update.json" lie
/// directly under it. Empty: the `content/` folder bundled with the game (a desktop build serves
/// itself); a release for a device sets the HTTPS address of its repository here.
inline constexpr const char* kContentBaseUrl = "";

/// The game's own page in the app store: opened when the update manifest names another version, and
/// by the rating control.
inline constexpr const char* kStoreUrl = "https://play.google.com/store/apps/details?id=com.quibo.game";

}  // namespace quibo::settings
