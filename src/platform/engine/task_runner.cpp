#include "platform/engine/task_runner.h"

#include <algorithm>
#include <utility>

#include "platform/engine/component.h"

namespace quibo {

thread_local TaskRunner* TaskRunner::current_ = nullptr;
thread_local TaskRunner::Entry* TaskRunner::currentEntry_ = nullptr;
thread_local coro::coroutine_handle<> TaskRunner::handedOver_;

void WaitSeconds::await_suspend(coro::coroutine_handle<> h) const noexcept { TaskRunner::waitSeconds(h, seconds); }
void WaitNextFrame::await_suspend(coro::coroutine_handle<> h) const noexcept { TaskRunner::waitNextFrame(h); }
void Task::handOver(coro::coroutine_handle<> next) noexcept { TaskRunner::handOver(next); }

void TaskRunner::handOver(coro::coroutine_handle<> next) {
  if (!currentEntry_) return;  // as a wait outside a started task: never resumed
  handedOver_ = next;
}

void TaskRunner::waitSeconds(coro::coroutine_handle<> leaf, float s) {
  if (!currentEntry_) return;  // awaited outside a started task: a misuse that simply never resumes
  currentEntry_->leaf = leaf;
  currentEntry_->wakeTime = current_->now_ + static_cast<double>(s);
  currentEntry_->wakeFrame = current_->frame_ + 1;
}

void TaskRunner::waitNextFrame(coro::coroutine_handle<> leaf) {
  if (!currentEntry_) return;
  currentEntry_->leaf = leaf;
  currentEntry_->wakeTime = current_->now_;
  currentEntry_->wakeFrame = current_->frame_ + 1;
}

void TaskRunner::start(Component& owner, Task task, double now, std::uint64_t frame) {
  if (task.isDone()) return;
  auto entry = std::make_unique<Entry>();
  entry->owner = &owner;
  entry->ownerKey = &owner;
  entry->leaf = task.handle();
  entry->root = std::move(task);
  Entry& ref = *entry;
  entries_.push_back(std::move(entry));
  now_ = now;
  frame_ = frame;
  run(ref);
  sweep();
}

void TaskRunner::run(Entry& entry) {
  // Save and restore: a task may start another task, which runs nested inside this call.
  TaskRunner* outerRunner = current_;
  Entry* outerEntry = currentEntry_;
  const coro::coroutine_handle<> outerHandedOver = std::exchange(handedOver_, {});
  current_ = this;
  currentEntry_ = &entry;
  // One coroutine after another: a task awaiting another, or ending while awaited, names the one
  // to go on with, which runs once it has returned here; a wait names none and ends the loop.
  for (coro::coroutine_handle<> next = entry.leaf; next; next = std::exchange(handedOver_, {})) next.resume();
  current_ = outerRunner;
  currentEntry_ = outerEntry;
  handedOver_ = outerHandedOver;
  if (entry.root.isDone()) entry.ended = true;
}

void TaskRunner::resumeDue(double now, std::uint64_t frame) {
  now_ = now;
  frame_ = frame;
  // Index loop: tasks started while resuming are appended and must wait for the next frame.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
    Entry& entry = *entries_[i];
    if (entry.ended || !entry.owner) continue;
    if (frame < entry.wakeFrame || now < entry.wakeTime) continue;
    run(entry);
  }
  sweep();
}

void TaskRunner::stopAll(const Component& owner) {
  for (auto& entry : entries_)
    if (entry->ownerKey == &owner) entry->ended = true;
  // Destroying a frame that is running (a task stopping itself) would be undefined: only sweep when no
  // task of this runner is on the stack.
  if (current_ != this) sweep();
}

void TaskRunner::sweep() {
  if (current_ == this) return;
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->ended || !e->owner; });
}

}  // namespace quibo
