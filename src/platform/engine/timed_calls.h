#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/tracked.h"

namespace quibo {

class Component;

/// Calls scheduled by components to run once after a delay of scaled time (run in step 5 of a frame).
class TimedCalls {
 public:
  void schedule(Component& owner, std::function<void()> call, double dueTime);
  void cancel(const Component& owner);
  /// Runs, in the order they fall due, the calls whose time has come. Calls scheduled meanwhile wait
  /// for a later frame even when already due.
  void runDue(double now);
  std::size_t pendingCount() const { return calls_.size(); }

 private:
  struct Call {
    WeakRef<Component> owner;
    const Component* ownerKey;
    std::function<void()> call;
    double due;
    std::uint64_t order;
  };
  std::vector<Call> calls_;
  std::vector<Call>* running_ = nullptr;  // the due calls of runDue, while it runs them
  std::uint64_t nextOrder_ = 0;
};

}  // namespace quibo
