#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quibo {

/// A few threads that share out the bands of one picture's work: run() calls `work(band)` once for
/// every band, on the workers and the calling thread together, and returns when all are done. The
/// work must touch nothing that another band touches. Made for the pictures a software renderer
/// prepares in the first frame of a scene: their pixels are independent row by row.
class BandWorkers {
 public:
  /// `threads` beside the calling one; 0: the calling thread does every band.
  explicit BandWorkers(int threads);
  /// As many as this machine gives a frame without taking every core: at most 3, none on one core.
  static int threadsForThisMachine();
  ~BandWorkers();
  BandWorkers(const BandWorkers&) = delete;
  BandWorkers& operator=(const BandWorkers&) = delete;

  /// Threads that work at once in run(), the calling one included.
  int concurrency() const { return static_cast<int>(threads_.size()) + 1; }
  void run(int bands, const std::function<void(int)>& work);

 private:
  void serve();
  /// Takes bands of the current run until none is left; true when it did the last one.
  bool takeBands();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  const std::function<void(int)>* work_ = nullptr;  // the current run's work; nullptr between runs
  int bands_ = 0;
  int next_ = 0;
  int done_ = 0;
  std::uint64_t generation_ = 0;  // counts runs, so a worker takes part in each run once
  bool stopping_ = false;
  std::vector<std::thread> threads_;  // last: started once everything they read exists
};

}  // namespace quibo
