#include "platform/io/io_worker.h"

#include <SDL.h>

namespace quibo {

IoWorker::IoWorker(Mode mode) : mode_(mode) {
  if (mode_ == Mode::Thread)
    thread_ = std::thread([this] {
      run();
      SDL_TLSCleanup();  // what SDL keeps for a thread it did not start (its error text) goes with the thread
    });
}

IoWorker::~IoWorker() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void IoWorker::post(std::function<void()> job) {
  if (mode_ == Mode::Synchronous) {
    job();
    return;
  }
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void IoWorker::postAhead(std::function<void()> job) {
  if (mode_ == Mode::Synchronous) {
    job();
    return;
  }
  {
    std::lock_guard lock(mutex_);
    queue_.insert(queue_.begin() + static_cast<std::ptrdiff_t>(aheadCount_), std::move(job));
    ++aheadCount_;
  }
  wake_.notify_one();
}

void IoWorker::post(std::function<bool()> job, std::function<void(bool)> done) {
  if (mode_ == Mode::Synchronous) {
    const bool result = job();
    if (done) done(result);
    return;
  }
  // The job hands its completion to the frame thread's queue under the same lock as the job queue.
  post([this, job = std::move(job), done = std::move(done)]() mutable {
    const bool result = job();
    if (!done) return;
    std::lock_guard lock(mutex_);
    finished_.push_back([done = std::move(done), result] { done(result); });
  });
}

void IoWorker::drain() {
  if (mode_ == Mode::Synchronous) return;
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void IoWorker::deliverFinished() {
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard lock(mutex_);
    ready.swap(finished_);
  }
  for (auto& completion : ready) completion();
}

void IoWorker::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and nothing left to write
    std::function<void()> job = std::move(queue_.front());
    queue_.pop_front();
    if (aheadCount_ > 0) --aheadCount_;
    busy_ = true;
    lock.unlock();
    job();
    lock.lock();
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace quibo
