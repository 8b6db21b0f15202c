#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "platform/engine/coroutine.h"

namespace quibo {

/// A resumable task: a coroutine that waits with `co_await seconds(s)` or `co_await nextFrame()`, and
/// may `co_await` another Task, which then runs to its end before the caller goes on.
/// A Task does nothing until it is started with Component::startTask (or awaited by a running task).
/// Waits are on scaled time, and tasks are resumed in step 5 of the frame.
/// A task hands over to the task it awaits, and back to its awaiter when it ends, through the
/// TaskRunner, which resumes one coroutine after another in a loop: no coroutine resumes another
/// from inside its own suspension (no symmetric transfer), so the code needs no tail calls, which
/// some WebAssembly engines do not have.
class [[nodiscard]] Task {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle h) noexcept {
      if (auto next = h.promise().continuation) handOver(next);
    }
    void await_resume() const noexcept {}
  };

  struct promise_type {
    coro::coroutine_handle<> continuation;
    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    // Game code does not throw; an escaping exception is a programming error.
    void unhandled_exception() noexcept { std::terminate(); }
  };

  Task() = default;
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { reset(); }

  bool isDone() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }

  // Awaiting a Task runs it as a sub-task of the awaiting one.
  bool await_ready() const noexcept { return isDone(); }
  void await_suspend(coro::coroutine_handle<> parent) noexcept {
    handle_.promise().continuation = parent;
    handOver(handle_);
  }
  void await_resume() const noexcept {}

 private:
  explicit Task(Handle h) : handle_(h) {}
  /// Has the runner resume `next` once the coroutine suspending now has returned to it.
  static void handOver(coro::coroutine_handle<> next) noexcept;
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

/// Suspends the running task for `s` seconds of scaled time (at least until the next frame).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<> h) const noexcept;
  void await_resume() const noexcept {}
};

/// Suspends the running task until the next frame.
struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<> h) const noexcept;
  void await_resume() const noexcept {}
};

inline WaitSeconds seconds(float s) { return WaitSeconds{s}; }
inline WaitNextFrame nextFrame() { return WaitNextFrame{}; }

}  // namespace quibo
