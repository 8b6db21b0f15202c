#pragma once

#include <cstdint>
#include <vector>

namespace quibo {

/// Quantiles of durations in milliseconds over a whole session in a fixed amount of memory: each
/// duration is counted in a bucket 0.2 % wide (from 1 µs to 100 s), so a quantile is right to within
/// 0.1 %; the smallest and the largest are kept exactly.
class DurationQuantiles {
 public:
  DurationQuantiles();
  void record(float ms);
  /// The duration of rank q (0..1) among those recorded, as the sorted list's element at
  /// round(q × (count − 1)); 0 when none was recorded.
  float quantile(double q) const;
  float max() const { return count_ ? max_ : 0.0f; }
  std::uint64_t count() const { return count_; }

 private:
  std::vector<std::uint32_t> buckets_;
  std::uint64_t count_ = 0;
  float min_ = 0.0f;
  float max_ = 0.0f;
};

}  // namespace quibo
