#include "platform/engine/stats.h"

#include <cmath>

namespace quibo {

float Stats::frameMsQuantile(double q) const {
  if (frameMs_.empty()) return 0.0f;
  std::vector<float> sorted = frameMs_;
  const auto index = static_cast<std::size_t>(std::lround(q * static_cast<double>(sorted.size() - 1)));
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(index), sorted.end());
  return sorted[index];
}

float Stats::frameMsMax() const {
  return frameMs_.empty() ? 0.0f : *std::max_element(frameMs_.begin(), frameMs_.end());
}

}  // namespace quibo
