#pragma once

namespace quibo {

/// What every platform service shares: time-based behaviour advanced from the frame loop. What the
/// game asked of a service is read through its own getters (the report is made from them).
class PlatformService {
 public:
  virtual ~PlatformService() = default;
  /// Called once per frame on the main thread with the real (unscaled) seconds that have passed.
  /// Completions of the service's calls are delivered here, so the game sees them on the main thread.
  virtual void update(double /*realSeconds*/) {}
};

}  // namespace quibo
