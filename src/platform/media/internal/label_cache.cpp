/*
 * Keeps rendered labels in a list ordered by use, with a map from key to list node for look-up.
 * find() moves a hit to the front and keep() drops labels from the back.
 */
#include "platform/media/internal/label_cache.h"

#include "platform/media/image.h"

namespace quibo {

const RenderedText* LabelCache::find(const std::string& key) {
  const auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  // Splicing moves the node itself, so the iterator in index_ stays valid.
  entries_.splice(entries_.begin(), entries_, it->second);
  return &it->second->label;
}

void LabelCache::keep(const std::string& key, RenderedText label) {
  const std::size_t size =
      label.image ? static_cast<std::size_t>(label.image->width()) * static_cast<std::size_t>(label.image->height()) * 4u : 0u;
  if (size > kMaxBytes) return;
  if (const auto it = index_.find(key); it != index_.end()) {
    bytes_ -= it->second->bytes;
    entries_.erase(it->second);
    index_.erase(it);
  }
  entries_.push_front({key, std::move(label), size});
  index_[key] = entries_.begin();
  bytes_ += size;
  while (bytes_ > kMaxBytes) {
    const Entry& oldest = entries_.back();
    bytes_ -= oldest.bytes;
    // Must precede pop_back(), which destroys the key that oldest refers to.
    index_.erase(oldest.key);
    entries_.pop_back();
  }
}

}  // namespace quibo
