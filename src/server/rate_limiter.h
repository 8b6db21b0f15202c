#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace quibo::server {

/// Token buckets by key (an address, a player): each holds up to `burst` requests and refills at
/// `perSecond`. A rate of 0 lets everything through. Buckets that have refilled are forgotten, so the
/// memory stays bounded by the keys active in the last burst/perSecond seconds.
class RateLimiter {
 public:
  RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}

  /// 0 when the request may go ahead (and takes a token); else the seconds to wait for one.
  int take(const std::string& key, std::int64_t nowMs);

 private:
  struct Bucket {
    double tokens = 0;
    std::int64_t updatedMs = 0;
  };
  struct Shard {
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
    std::int64_t prunedMs = 0;
  };

  double perSecond_;
  double burst_;
  std::array<Shard, 16> shards_;
};

}  // namespace quibo::server
