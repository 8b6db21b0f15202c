/*
 * Counts durations in logarithmic buckets and answers quantiles by walking the counts up to the
 * wanted rank. Memory stays fixed, and the exact extremes are kept beside the buckets.
 */
#include "platform/engine/duration_quantiles.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quibo {

namespace {
constexpr double kSmallestMs = 0.001;  // bucket 0 holds everything below it
constexpr double kLargestMs = 100000.0;  // the last bucket everything above it
constexpr double kRatio = 1.002;
const double kLogRatio = std::log(kRatio);
// ln(1e8) / ln(1.002) is about 9219.5, rounded up to 9220; the two extra buckets take the values
// below and above the range, 9222 in all.
const auto kBuckets = static_cast<std::size_t>(std::ceil(std::log(kLargestMs / kSmallestMs) / kLogRatio)) + 2;

std::size_t bucketOf(float ms) {
  if (!(ms >= kSmallestMs)) return 0;  // also NaN
  const double steps = std::log(static_cast<double>(ms) / kSmallestMs) / kLogRatio;
  // For 1 ms, ln(1000) / ln(1.002) is about 3457.3, so it lands in bucket 3458.
  return std::min(kBuckets - 1, static_cast<std::size_t>(steps) + 1);
}

// The middle of bucket `b` (its bounds' geometric mean).
double middleOf(std::size_t b) { return b == 0 ? 0.0 : kSmallestMs * std::pow(kRatio, static_cast<double>(b - 1) + 0.5); }
}  // namespace

DurationQuantiles::DurationQuantiles() : buckets_(kBuckets, 0) {}

void DurationQuantiles::record(float ms) {
  if (std::isnan(ms)) return;
  std::uint32_t& bucket = buckets_[bucketOf(ms)];
  if (bucket == std::numeric_limits<std::uint32_t>::max()) return;  // years of frames: the quantiles are settled
  ++bucket;
  min_ = count_ ? std::min(min_, ms) : ms;
  max_ = count_ ? std::max(max_, ms) : ms;
  ++count_;
}

float DurationQuantiles::quantile(double q) const {
  if (count_ == 0) return 0.0f;
  // With 10 durations, q = 0.9 gives 8.1 and so rank 8; q = 0.95 gives 8.55 and so rank 9, the
  // exact maximum.
  const auto rank = static_cast<std::uint64_t>(std::llround(std::clamp(q, 0.0, 1.0) * static_cast<double>(count_ - 1)));
  if (rank == 0) return min_;
  if (rank == count_ - 1) return max_;
  std::uint64_t below = 0;
  for (std::size_t b = 0; b < buckets_.size(); ++b) {
    below += buckets_[b];
    if (below > rank) return std::clamp(static_cast<float>(middleOf(b)), min_, max_);
  }
  return max_;
}

}  // namespace quibo
