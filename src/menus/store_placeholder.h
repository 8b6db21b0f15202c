#pragma once

#include <string>
#include <string_view>

namespace quibo {

/// The invitation `text` with its store placeholder replaced by `address`. The translations write the
/// placeholder in several spellings ("iOS: ... Android: ...", "iOS : ... Android : ...", with a
/// full-width colon, with "Android" in another script), so it is found by its shape: from "iOS" to the
/// end of the last "..." after it. A text without that shape is returned unchanged.
inline std::string withStoreAddress(std::string text, std::string_view address) {
  constexpr std::string_view kStart = "iOS";
  constexpr std::string_view kEllipsis = "...";
  const std::size_t start = text.find(kStart);
  if (start == std::string::npos) return text;
  const std::size_t last = text.rfind(kEllipsis);
  if (last == std::string::npos || last < start) return text;
  text.replace(start, last + kEllipsis.size() - start, address);
  return text;
}

}  // namespace quibo
