#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/media/text_layout.h"

namespace quibo {

/// The labels drawn lately, by what they were drawn from (text, font, size, weight, alignment), so
/// that a label drawn again (the same menu built anew by a scene load, a text that comes back) costs
/// a look-up. Holds at most kMaxBytes of pixels; the label used longest ago goes first.
class LabelCache {
 public:
  static constexpr std::size_t kMaxBytes = 8u << 20;

  /// The label kept under `key`, now the most recently used; nullptr when none is.
  const RenderedText* find(const std::string& key);
  /// Keeps `label` under `key` (a label larger than the whole cache is not kept).
  void keep(const std::string& key, RenderedText label);
  std::size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    std::string key;
    RenderedText label;
    std::size_t bytes;
  };
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  std::size_t bytes_ = 0;
};

}  // namespace quibo
