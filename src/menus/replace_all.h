#pragma once

#include <string>
#include <string_view>

namespace quibo {

/// `text` with every occurrence of `from` (non-empty) replaced by `to`, scanning left to right;
/// replaced text is not scanned again.
inline std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  if (from.empty()) return text;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace quibo
