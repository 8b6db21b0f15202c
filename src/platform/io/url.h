#pragma once

#include <string>
#include <string_view>

namespace quibo {

/// The scheme of an absolute address, lower-cased ("https" for "HTTPS://x"), or empty when `url`
/// does not start with a valid scheme followed by ':'.
std::string urlScheme(std::string_view url);

/// True for `http:` and `https:` addresses: the only ones the game hands to the system or follows
/// on a redirect.
bool isWebUrl(std::string_view url);

/// Longest address the game keeps from outside input.
inline constexpr std::size_t kMaxUrlBytes = 2048;

/// True for an http or https address of at most kMaxUrlBytes bytes without a control character (NUL,
/// CR, LF, DEL, ...): one that may be stored and later handed to the system as it is.
bool isPlainWebUrl(std::string_view url);

/// True for the addresses a download may start from: `http:`, `https:` and `file:` (a content
/// repository may be a local folder).
bool isFetchableUrl(std::string_view url);

/// `url` ending in "/", so that joining a file name onto it never replaces its last segment.
std::string withTrailingSlash(std::string url);

}  // namespace quibo
