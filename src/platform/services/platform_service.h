#pragma once

#include <nlohmann/json.hpp>

namespace quibo {

/// What every platform service shares: time-based behaviour advanced from the frame loop, and its
/// part of the report's `services` object (what the game asked of it).
class PlatformService {
 public:
  virtual ~PlatformService() = default;
  /// Called once per frame on the main thread with the real (unscaled) seconds that have passed.
  /// Completions of the service's calls are delivered here, so the game sees them on the main thread.
  virtual void update(double /*realSeconds*/) {}
  /// Adds this service's members to the report's `services` object.
  virtual void addToReport(nlohmann::ordered_json& services) const = 0;
};

}  // namespace quibo
