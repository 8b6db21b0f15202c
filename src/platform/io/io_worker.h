#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quibo {

/// Runs the game's slow file work (database commits with their fsync, file writes, PNG encodes) away
/// from the frame thread, one job at a time in the order posted, so that a later write never lands
/// before an earlier one.
///
/// A job may name a completion; completions run on the thread that calls deliverFinished() (the
/// frame thread, once per frame), in the order their jobs ran, so that game code never sees another
/// thread. A platform without threads builds the worker synchronous: post() then runs the job and its
/// completion at once, before it returns.
///
/// Jobs touch only what they were given or what their poster keeps for them alone until they are
/// done; the destructor runs every job still queued before it returns (nothing acknowledged is lost)
/// and drops completions not yet delivered.
class IoWorker {
 public:
  enum class Mode { Thread, Synchronous };

  explicit IoWorker(Mode mode);
  ~IoWorker();
  IoWorker(const IoWorker&) = delete;
  IoWorker& operator=(const IoWorker&) = delete;

  Mode mode() const { return mode_; }

  /// Queues `job`; with a completion, `done` gets the job's result on the frame thread.
  void post(std::function<void()> job);
  /// Queues `job` ahead of every job posted with post() that has not started, behind the jobs posted
  /// ahead before it: for the small writes that must not wait behind bulk ones (the preferences
  /// before the sprite cache's downloads, which could take the disk's last free space).
  void postAhead(std::function<void()> job);
  void post(std::function<bool()> job, std::function<void(bool)> done);

  /// Waits until every job posted so far has run (not their completions). For the rare read that
  /// must see every earlier write, and for the end of a session.
  void drain();

  /// Runs the completions of the jobs finished so far. Frame thread only.
  void deliverFinished();

 private:
  void run();

  const Mode mode_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> queue_;
  std::size_t aheadCount_ = 0;  // jobs posted ahead, at the front of queue_
  std::vector<std::function<void()>> finished_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: started once everything it reads exists
};

}  // namespace quibo
