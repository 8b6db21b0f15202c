#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/coroutine.h"
#include "platform/engine/task.h"
#include "platform/engine/tracked.h"

namespace quibo {

class Component;

/// Keeps the running tasks of every component and resumes those whose wait is over.
class TaskRunner {
 public:
  /// Starts `task` for `owner`: runs it at once up to its first wait.
  void start(Component& owner, Task task, double now, std::uint64_t frame);
  /// Resumes every task whose wait is over. Tasks started during this call wait for the next one.
  void resumeDue(double now, std::uint64_t frame);
  /// Ends every task of `owner` (its frames are destroyed, with their locals).
  void stopAll(const Component& owner);
  std::size_t runningCount() const { return entries_.size(); }

  // Called by the awaiters of the task being resumed.
  static void waitSeconds(coro::coroutine_handle<> leaf, float s);
  static void waitNextFrame(coro::coroutine_handle<> leaf);
  /// Called by a task awaiting another (`next` is the awaited one) and by an awaited task that ends
  /// (`next` is its awaiter): `next` is resumed as soon as the suspending coroutine has returned.
  static void handOver(coro::coroutine_handle<> next);

 private:
  struct Entry {
    WeakRef<Component> owner;
    const Component* ownerKey = nullptr;
    Task root;
    coro::coroutine_handle<> leaf;
    double wakeTime = 0.0;
    std::uint64_t wakeFrame = 0;
    bool ended = false;
  };
  void run(Entry& entry);
  void sweep();

  std::vector<std::unique_ptr<Entry>> entries_;
  double now_ = 0.0;
  std::uint64_t frame_ = 0;
  static thread_local TaskRunner* current_;
  static thread_local Entry* currentEntry_;
  static thread_local coro::coroutine_handle<> handedOver_;
};

}  // namespace quibo
