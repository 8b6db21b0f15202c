/*
 * Sorts addresses by scheme and normalises the end of a base address. The predicates all go
 * through urlScheme(), which lower-cases its result, so they compare with lower-case literals.
 */
#include "platform/io/url.h"

namespace quibo {

namespace {

bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string urlScheme(std::string_view url) {
  // RFC 3986: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":"
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || !isAsciiAlpha(url[0])) return {};
  std::string scheme;
  for (char c : url.substr(0, colon)) {
    const bool valid = isAsciiAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!valid) return {};
    scheme += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return scheme;
}

bool isWebUrl(std::string_view url) {
  const auto scheme = urlScheme(url);
  return scheme == "http" || scheme == "https";
}

bool isPlainWebUrl(std::string_view url) {
  if (url.size() > kMaxUrlBytes || !isWebUrl(url)) return false;
  for (char c : url) {
    // Where char is signed, bytes from 0x80 up are negative: without the cast, the test below
    // would reject non-ASCII text such as UTF-8 as control characters.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool isFetchableUrl(std::string_view url) { return isWebUrl(url) || urlScheme(url) == "file"; }

std::string withTrailingSlash(std::string url) {
  if (url.empty() || url.back() != '/') url += '/';
  return url;
}

}  // namespace quibo
