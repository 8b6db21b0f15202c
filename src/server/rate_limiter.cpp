/*
 * Spends and refills the token buckets lazily: no timer runs, and a bucket's tokens are worked out
 * from the time passed when its key next asks.
 */
#include "server/rate_limiter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace quibo::server {

int RateLimiter::take(const std::string& key, std::int64_t nowMs) {
  if (perSecond_ <= 0) return 0;
  Shard& shard = shards_[std::hash<std::string>{}(key) % shards_.size()];
  std::lock_guard lock(shard.mutex);
  const double refillMs = burst_ / perSecond_ * 1000.0;
  // At 50 per second and a burst of 100, refillMs is 2000; a bucket idle that long is full again,
  // so erasing it changes no answer.
  if (nowMs - shard.prunedMs > static_cast<std::int64_t>(refillMs)) {
    std::erase_if(shard.buckets, [&](const auto& entry) {
      return static_cast<double>(nowMs - entry.second.updatedMs) >= refillMs;
    });
    shard.prunedMs = nowMs;
  }
  auto [it, fresh] = shard.buckets.try_emplace(key, Bucket{burst_, nowMs});
  Bucket& bucket = it->second;
  if (!fresh) {
    const double elapsed = static_cast<double>(std::max<std::int64_t>(0, nowMs - bucket.updatedMs)) / 1000.0;
    bucket.tokens = std::min(burst_, bucket.tokens + elapsed * perSecond_);
    bucket.updatedMs = nowMs;
  }
  if (bucket.tokens >= 1.0) {
    bucket.tokens -= 1.0;
    return 0;
  }
  // Rounded up to whole seconds: an empty bucket at 0.4 per second needs 2.5 seconds and returns
  // 3.
  return std::max(1, static_cast<int>(std::ceil((1.0 - bucket.tokens) / perSecond_)));
}

}  // namespace quibo::server
