#include "platform/engine/timed_calls.h"

#include <algorithm>

#include "platform/engine/component.h"

namespace quibo {

void TimedCalls::schedule(Component& owner, std::function<void()> call, double dueTime) {
  calls_.push_back({&owner, &owner, std::move(call), dueTime, nextOrder_++});
}

void TimedCalls::cancel(const Component& owner) {
  std::erase_if(calls_, [&](const Call& c) { return c.ownerKey == &owner; });
  if (running_)
    for (Call& c : *running_)
      if (c.ownerKey == &owner) c.ownerKey = nullptr;
}

void TimedCalls::runDue(double now) {
  std::vector<Call> due;
  std::erase_if(calls_, [&](Call& c) {
    if (!c.owner) return true;  // owner gone: the call ends with it
    if (c.due > now) return false;
    due.push_back(std::move(c));
    return true;
  });
  std::sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  running_ = &due;
  // An earlier call may cancel a later one, or end its owner.
  for (Call& c : due)
    if (c.ownerKey && c.owner) c.call();
  running_ = nullptr;
}

}  // namespace quibo
